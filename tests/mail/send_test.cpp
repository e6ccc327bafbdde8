// SPDX-License-Identifier: GPL-3.0-or-later
// Split-and-send through a recording xdg-email: the messages, their
// attachments, the send folder that outlives the hand-over, and the closing
// dialog, also when no mail client takes the messages.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "delivery/mail/send_folder.h"
#include "engine/split_set.h"
#include "mail_fixture.h"
#include "support/part_number.h"

namespace kardomel::testing {
namespace {

// Every message's body: a signature separator, the program line and the web address that InputFor
// sets.
const std::string kBody = "\n--\ngesendet mit Kardomel 9.00\nvon https://www.example.org";

// Builds the expected arguments of one xdg-email call: the fixed options, then --attach for each
// file, in the given order.
std::vector<std::string> Args(const std::string& subject, const std::vector<std::string>& files) {
  std::vector<std::string> args = {"--utf8", "--subject", subject, "--body", kBody};
  for (const std::string& file : files) {
    args.push_back("--attach");
    args.push_back(file);
  }
  return args;
}

// Sets both access and modification times to ageSeconds ago, so the send's age-based removal of
// old send folders can be tested.
void MakeOld(const std::string& path, int64_t ageSeconds) {
  const time_t then = std::time(nullptr) - static_cast<time_t>(ageSeconds);
  struct utimbuf times = {then, then};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

TEST_F(MailTest, TwoPartsThenScriptAndDescriptorWithTheLast) {
  InstallFakeMailer();
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));
  // A send of two days ago: its folder goes now.
  ASSERT_EQ(::mkdir((tmp / "kardomel-send-OLD123").c_str(), 0700), 0);
  WriteFile(tmp / "kardomel-send-OLD123/Alt.001", "x");
  MakeOld(tmp / "kardomel-send-OLD123", 2 * 24 * 3600);

  TSendResult result = Send(InputFor(source, 2000));

  EXPECT_EQ(result.Outcome, TOutcome::Done);
  const std::string folder = SendFolder();
  ASSERT_EQ(result.Folder, folder);
  EXPECT_EQ(Calls(),
            (std::vector<std::vector<std::string>>{
                Args("Kardomel Teildatei 1 von 2", {folder + "Bericht.001"}),
                Args("Kardomel Teildatei 2 von 2",
                     {folder + "Bericht.002", folder + "Bericht.bat", folder + "Bericht.KDM"}),
            }));
  EXPECT_TRUE(result.Failures.empty());
  // The mail client reads the attachments later: the set stays.
  EXPECT_EQ(ListNames(folder),
            (std::vector<std::string>{"Bericht.001", "Bericht.002", "Bericht.KDM", "Bericht.bat"}));
  // Joined in order, the parts rebuild the source byte for byte.
  EXPECT_EQ(ReadFile(folder + "Bericht.001") + ReadFile(folder + "Bericht.002"), ReadFile(source));
  EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Datei wurde versandt."});
  EXPECT_EQ(ui.Find("Datei wurde versandt.")->Content,
            "Bericht.pdf wurde in 2 Teildateien geteilt und per E-Mail versandt.");
  EXPECT_FALSE(FileExists(tmp / "kardomel-send-OLD123"));
  // The source folder keeps only the source, so the set was written nowhere else.
  EXPECT_EQ(ListNames(sources.Path()), std::vector<std::string>{"Bericht.pdf"});
}

// At 100 percent, three 1000-byte parts give three recovery volumes. Each goes in its own message
// with its own "Wiederherstellungsdaten k von 3" subject, after the part messages. The .par2 index
// travels with the last part.
TEST_F(MailTest, RecoveryVolumesLargerThanAPartGoInMessagesOfTheirOwn) {
  InstallFakeMailer();
  const std::string source = sources / "Film.avi";
  WriteFile(source, PatternBytes(3000));
  TSendInput input = InputFor(source, 1000);
  input.Split.Members.Batch = false;
  input.Split.Members.RecoveryPercent = 100;

  TSendResult result = Send(input);

  const std::string f = SendFolder();
  EXPECT_EQ(
      Calls(),
      (std::vector<std::vector<std::string>>{
          Args("Kardomel Teildatei 1 von 3", {f + "Film.001"}),
          Args("Kardomel Teildatei 2 von 3", {f + "Film.002"}),
          Args("Kardomel Teildatei 3 von 3", {f + "Film.003", f + "Film.KDM", f + "Film.par2"}),
          Args("Kardomel Wiederherstellungsdaten 1 von 3", {f + "Film.vol00+01.par2"}),
          Args("Kardomel Wiederherstellungsdaten 2 von 3", {f + "Film.vol01+01.par2"}),
          Args("Kardomel Wiederherstellungsdaten 3 von 3", {f + "Film.vol02+01.par2"}),
      }));
  // Small volumes stay with the last part.
  ClearCalls();
  // The second run sets PartCount by hand, because InputFor is not called again for the larger
  // source: 300000 / 100000 = 3 parts.
  input.Split.Members.RecoveryPercent = 10;
  WriteFile(source, PatternBytes(300000));
  input.Split.PartSize = 100000;
  input.Split.PartCount = 3;
  Send(input);
  // At 10 percent the volumes stay with the last part, so the count of messages stays three.
  ASSERT_EQ(Calls().size(), 3u);
  // Part, descriptor, index and four volumes (1, 2, 4 and 1 of 8 recovery slices).
  EXPECT_EQ(ValuesOf(Calls()[2], "--attach").size(), 7u);
}

// 2500 bytes at 1000 gives three parts, the last of 500 bytes; without the script, the descriptor
// is the last attachment.
TEST_F(MailTest, ThreePartsWithoutScriptCarryTheDescriptorLast) {
  InstallFakeMailer();
  const std::string source = sources / "Film.avi";
  WriteFile(source, PatternBytes(2500));
  TSendInput input = InputFor(source, 1000);
  input.Split.Members.Batch = false;

  TSendResult result = Send(input);

  const std::string folder = SendFolder();
  EXPECT_EQ(Calls(),
            (std::vector<std::vector<std::string>>{
                Args("Kardomel Teildatei 1 von 3", {folder + "Film.001"}),
                Args("Kardomel Teildatei 2 von 3", {folder + "Film.002"}),
                Args("Kardomel Teildatei 3 von 3", {folder + "Film.003", folder + "Film.KDM"}),
            }));
  EXPECT_EQ(ui.Find("Datei wurde versandt.")->Content,
            "Film.avi wurde in 3 Teildateien geteilt und per E-Mail versandt.");
  // The result lists one message per xdg-email call.
  EXPECT_EQ(result.Messages.size(), 3u);
}

TEST_F(MailTest, ChecksumFilesAndShellScriptTravelWithTheLastPart) {
  InstallFakeMailer();
  const std::string source = sources / "Film.avi";
  WriteFile(source, PatternBytes(2500));
  TSendInput input = InputFor(source, 2000);
  input.Split.Members.Checksums = true;
  input.Split.Members.ShellScript = true;

  Send(input);

  const std::string folder = SendFolder();
  // The last message's order: part, .bat, .KDM, then .sha256, .crc and .sh.
  EXPECT_EQ(Calls(), (std::vector<std::vector<std::string>>{
                         Args("Kardomel Teildatei 1 von 2", {folder + "Film.001"}),
                         Args("Kardomel Teildatei 2 von 2",
                              {folder + "Film.002", folder + "Film.bat", folder + "Film.KDM",
                               folder + "Film.sha256", folder + "Film.crc", folder + "Film.sh"}),
                     }));
}

TEST_F(MailTest, AnArchiveThatFitsOnePartGoesInOneMessage) {
  // Zipping first shrank the source; the count field still asks for three.
  InstallFakeMailer();
  const std::string source = sources / "_Bericht.zip";
  WriteFile(source, PatternBytes(500));
  TSendInput input = InputFor(source, 1000);
  // 500 bytes fit one 1000-byte part, so the send uses one part although PartCount says three.
  input.Split.PartCount = 3;

  TSendResult result = Send(input);

  const std::string folder = SendFolder();
  EXPECT_EQ(Calls(),
            (std::vector<std::vector<std::string>>{
                Args("Kardomel Teildatei 1 von 1",
                     {folder + "_Bericht.001", folder + "_Bericht.bat", folder + "_Bericht.KDM"}),
            }));
  EXPECT_EQ(ui.Find("Datei wurde versandt.")->Content,
            "_Bericht.zip wurde in 1 Teildateien geteilt und per E-Mail versandt.");
  // The descriptor lines, ended by CRLF, are the extension, the part count and the source size:
  // "zip", 1, 500.
  EXPECT_EQ(ReadFile(folder + "_Bericht.KDM"), "zip\r\n1\r\n500\r\n");
}

// Every way a hand-over can fail: the closing dialog turns into a warning
// that names each message not handed over, its files and the cause, and the
// folder that keeps the whole set for attaching by hand.
TEST_F(MailTest, AHandOverThatFailsIsReportedWithFilesAndCause) {
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));
  // Each report line starts with the message's subject and, in parentheses, the files it would
  // have carried; the cause follows.
  const std::string first = "Kardomel Teildatei 1 von 2 (Bericht.001): ";
  const std::string last = "Kardomel Teildatei 2 von 2 (Bericht.002, Bericht.bat, Bericht.KDM): ";
  const struct {
    const char* name;
    bool installed;
    int exitCode;
    int onlyCall;
    // Only the messages that failed appear here; "second refused" lists one status because message
    // 1 went.
    std::vector<int> failed;  // statuses of the messages not handed over
    const char* instruction;
    std::vector<std::string> lines;
  } cases[] = {
      {"xdg-email missing",
       false,
       0,
       0,
       {TLauncher::kNotRun, TLauncher::kNotRun},
       "Datei wurde nicht versandt.",
       {first + "xdg-email wurde nicht gefunden oder kann nicht gestartet werden (Paket xdg-utils)",
        last +
            "xdg-email wurde nicht gefunden oder kann nicht gestartet werden (Paket xdg-utils)"}},
      {"no mail client",
       true,
       3,
       0,
       {3, 3},
       "Datei wurde nicht versandt.",
       {first + "kein E-Mail-Programm gefunden (xdg-email, Code 3)",
        last + "kein E-Mail-Programm gefunden (xdg-email, Code 3)"}},
      {"second refused",
       true,
       4,
       2,
       {4},
       "Datei wurde nicht vollständig versandt.",
       {last + "das E-Mail-Programm hat die Nachricht nicht angenommen (xdg-email, Code 4)"}},
      {"first killed",
       true,
       -9,
       1,
       {TLauncher::kStopped},
       "Datei wurde nicht vollständig versandt.",
       {first + "xdg-email wurde vorzeitig beendet"}},
      {"unknown code",
       true,
       77,
       1,
       {77},
       "Datei wurde nicht vollständig versandt.",
       {first + "xdg-email endete mit Code 77"}},
  };
  // Each case gets its own temporary folder and interaction, so the instruction list and the
  // folder check see only this case. ClearCalls restarts the call numbers that onlyCall counts
  // against.
  for (const auto& c : cases) {
    TTempFolder temp;
    TTempDirEnv caseEnv(temp.Path());
    TScriptedInteraction caseUi;
    ClearCalls();
    if (c.installed)
      InstallFakeMailer(c.exitCode, c.onlyCall);
    else
      RemoveMailer();

    // Failed hand-overs do not change the outcome: the split itself is Done, and the failures are
    // reported separately.
    TSendResult result = RunSend(InputFor(source, 2000), caseEnv, caseUi, launcher);

    EXPECT_EQ(result.Outcome, TOutcome::Done) << c.name;
    std::vector<int> failed;
    for (const TMailFailure& failure : result.Failures) failed.push_back(failure.Status);
    EXPECT_EQ(failed, c.failed) << c.name;
    EXPECT_EQ(caseUi.Find("Datei wurde versandt."), nullptr) << c.name;
    ASSERT_EQ(caseUi.Instructions(), std::vector<std::string>{c.instruction}) << c.name;
    const TRecord& report = *caseUi.Find(c.instruction);
    EXPECT_EQ(report.Kind, TMsgKind::Warning) << c.name;
    std::string lines;
    // The report separates its lines with '\r'.
    for (const std::string& line : c.lines) lines += "\r" + line;
    ASSERT_FALSE(result.Folder.empty()) << c.name;
    // The verb follows the count: one failure gives "1 von 2 Nachrichten wurde", two give
    // "wurden".
    EXPECT_EQ(report.Content, "Bericht.pdf wurde in 2 Teildateien geteilt, aber " +
                                  std::to_string(c.failed.size()) + " von 2 Nachrichten " +
                                  (c.failed.size() == 1 ? "wurde" : "wurden") +
                                  " nicht an ein E-Mail-Programm übergeben:" + lines +
                                  "\rDie Teildateien liegen im Ordner\r" + result.Folder)
        << c.name;
    // The whole set stays for the user, and the source is untouched.
    EXPECT_EQ(ListNames(result.Folder), (std::vector<std::string>{"Bericht.001", "Bericht.002",
                                                                  "Bericht.KDM", "Bericht.bat"}))
        << c.name;
    EXPECT_EQ(ReadFile(result.Folder + "Bericht.001") + ReadFile(result.Folder + "Bericht.002"),
              ReadFile(source))
        << c.name;
    EXPECT_EQ(ListNames(sources.Path()), std::vector<std::string>{"Bericht.pdf"}) << c.name;
  }
}

// All 30 messages fail with status 3. The report lists the first ten (F.010 present, F.011 absent)
// and counts the other 20 in one line. Because every message failed, the instruction reads "nicht
// versandt".
TEST(SentReportText, ManyFailuresAreCutShortButCounted) {
  TSendResult result;
  result.Parts = 30;
  for (int32_t k = 1; k <= 30; ++k) {
    result.Messages.push_back({PartSubject(k, 30), "", {"/tmp/s/F." + FormatPartNumber(k)}});
    result.Failures.push_back({static_cast<size_t>(k - 1), 3});
  }
  const TSentReport report = SentReport("F.bin", result, "/tmp/s/");
  EXPECT_EQ(report.Instruction, "Datei wurde nicht versandt.");
  EXPECT_NE(report.Content.find("(F.010): kein E-Mail"), std::string::npos) << report.Content;
  EXPECT_EQ(report.Content.find("(F.011)"), std::string::npos) << report.Content;
  EXPECT_NE(report.Content.find("\r… und 20 weitere\rDie Teildateien liegen im Ordner\r/tmp/s/"),
            std::string::npos)
      << report.Content;
}

// Runs the programs, and asks for a stop once xdg-email has run, as a
// Ctrl+C while the first compose window opens would.
class TStopAfterFirstMail : public TLauncher {
 public:
  // Holds the interaction so that a stop can be asked for from inside the launcher.
  explicit TStopAfterFirstMail(TScriptedInteraction& ui) : ui_(ui) {}
  int Run(const std::string& program, const std::vector<std::string>& arguments) override {
    // The real status is returned, so the first hand-over counts as done; only the stop request is
    // added.
    const int status = inner_.Run(program, arguments);
    if (program == "xdg-email") ui_.CancelAfter(0);
    return status;
  }

 private:
  TScriptedInteraction& ui_;
  TPosixLauncher inner_;
};

// A stop between two hand-overs: the rest is not handed over, the set stays
// for the message already with the mail client, and the closing warning
// says what did not go.
TEST_F(MailTest, AStopDuringTheHandOverSkipsTheRest) {
  // One call went out. Message 2 is recorded as skipped and not as failed, and the outcome is
  // Cancelled. All four files stay, because message 1 is already with the mail client.
  InstallFakeMailer();
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));
  TStopAfterFirstMail stopping(ui);

  TSendResult result = RunSend(InputFor(source, 2000), env, ui, stopping);

  EXPECT_EQ(result.Outcome, TOutcome::Cancelled);
  EXPECT_EQ(Calls().size(), 1u);
  ASSERT_EQ(result.Failures.size(), 1u);
  EXPECT_EQ(result.Failures[0].Status, kHandOverSkipped);
  const TRecord* report = ui.Find("Datei wurde nicht vollständig versandt.");
  ASSERT_NE(report, nullptr);
  EXPECT_NE(report->Content.find("(Bericht.002, Bericht.bat, Bericht.KDM): nicht übergeben, weil "
                                 "der Versand abgebrochen wurde"),
            std::string::npos)
      << report->Content;
  EXPECT_EQ(ListNames(SendFolder()).size(), 4u);
}

// The comma and the apostrophe each become '_' in every file of the set. The .bat joins the parts
// into the cleaned name with the source's extension. The closing text still uses the user's own
// name.
TEST_F(MailTest, ANameMailClientsWouldCutIsSentUnderACleanedName) {
  InstallFakeMailer();
  const std::string source = sources / "Bericht, Peter's.pdf";
  WriteFile(source, PatternBytes(3000));

  Send(InputFor(source, 2000));

  const std::string folder = SendFolder();
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(
      ValuesOf(calls[1], "--attach"),
      (std::vector<std::string>{folder + "Bericht_ Peter_s.002", folder + "Bericht_ Peter_s.bat",
                                folder + "Bericht_ Peter_s.KDM"}));
  // Only the set lies in the folder; the script rebuilds the name sent.
  EXPECT_EQ(ListNames(folder).size(), 4u);
  const std::string script = ReadFile(folder + "Bericht_ Peter_s.bat");
  EXPECT_NE(script.find("copy /b \"Bericht_ Peter_s.001\" + \"Bericht_ Peter_s.002\" "
                        "\"Bericht_ Peter_s.pdf\""),
            std::string::npos)
      << script;
  EXPECT_EQ(ReadFile(folder + "Bericht_ Peter_s.KDM"), "pdf\r\n2\r\n3000\r\n");
  // The user is told the name they chose.
  EXPECT_EQ(ui.Find("Datei wurde versandt.")->Content,
            "Bericht, Peter's.pdf wurde in 2 Teildateien geteilt und per E-Mail versandt.");
}

TEST(MailSafeNameTable, CutCharactersAndControlsBecomeOneUnderscoreEach) {
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"comma, quote, backslash", "a,b'c\\d.pdf", "a_b_c_d.pdf"},
      {"line break and tab", "Bericht\nneu\t1.pdf", "Bericht_neu_1.pdf"},
      {"carriage return, NUL-free C0 end, DEL", "a\rb\x1f\x7f.txt", "a_b__.txt"},
      {"C1 control NEL in UTF-8",
       "a\xc2\x85"
       "b",
       "a_b"},
      {"no-break space is no control",
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b"},
      {"umlauts stay", "Größe Übersicht.pdf", "Größe Übersicht.pdf"},
      {"a lone C2 at the end stays", "a\xc2", "a\xc2"},
  };
  // NEL, the two-byte sequence C2 85, becomes a single underscore. C2 A0 stays, and so does a C2
  // with no byte after it. DEL and each C0 control become '_'.
  for (const auto& c : cases) EXPECT_EQ(MailSafeName(c.in), c.out) << c.name;
}

// A line break in a name would reach the mail client as two lines of a
// mailto address: the set goes out under the cleaned name, and every
// attachment exists (the recorder fails on a missing one).
TEST_F(MailTest, ANameWithALineBreakIsSentUnderACleanedName) {
  InstallFakeMailer();
  const std::string source = sources / "Bericht\nneu.pdf";
  WriteFile(source, PatternBytes(3000));

  TSendResult result = Send(InputFor(source, 2000));

  EXPECT_TRUE(result.Failures.empty());
  const std::string folder = SendFolder();
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(ValuesOf(calls[0], "--attach"), std::vector<std::string>{folder + "Bericht_neu.001"});
  EXPECT_EQ(ReadFile(folder + "Bericht_neu.KDM"), "pdf\r\n2\r\n3000\r\n");
  EXPECT_EQ(ListNames(sources.Path()), std::vector<std::string>{"Bericht\nneu.pdf"});
}

TEST_F(MailTest, ARefusedSplitMailsNothingAndLeavesNoFolder) {
  InstallFakeMailer();
  const std::string source = sources / "Klein.txt";
  WriteFile(source, "abc");
  // 3 bytes at 1000 gives a single part, which the split refuses, so the send never makes a folder
  // or calls the mailer.
  TSendInput input = InputFor(source, 1000);  // one part: refused

  TSendResult result = Send(input);

  EXPECT_EQ(result.Outcome, TOutcome::Refused);
  EXPECT_EQ(ui.Instructions(), std::vector<std::string>{"Eingabe erwartet."});
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(ListNames(tmp.Path()).empty());
}

// A stop asked for during the split reaches it through the send: no message
// goes out and the send folder goes, so the split names no parts as left.
TEST_F(MailTest, AStopDuringTheSplitSendsNothing) {
  InstallFakeMailer();
  const std::string source = sources / "Gross.bin";
  WriteFile(source, std::string(300000, 'x'));
  // The stop request is set at 150000, half of the 300000-byte source that splits into three
  // 100000-byte parts.
  ui.CancelAfter(150000);

  TSendResult result = Send(InputFor(source, 100000));

  EXPECT_EQ(result.Outcome, TOutcome::Cancelled);
  EXPECT_TRUE(ui.Instructions().empty());
  EXPECT_TRUE(Calls().empty());
  // The send folder was removed too, so tmp is empty.
  EXPECT_TRUE(ListNames(tmp.Path()).empty());
  EXPECT_EQ(ReadFile(source), std::string(300000, 'x'));
}

// Only kardomel-send-aaaaaa is both a real folder with the exact prefix and older than a day.
// bbbbbb is a minute short of a day, sendXcccccc lacks the prefix, dddddd is a file, and eeeeee is
// a symlink to a folder elsewhere.
TEST(SendFolders, OnlyThisUsersOldSendFoldersAreRemoved) {
  TTempFolder tmp, elsewhere;
  TTempDirEnv env(tmp.Path());
  auto folder = [&](const std::string& name, int64_t age) {
    ASSERT_EQ(::mkdir((tmp / name).c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((tmp / name + "/.source").c_str(), 0700), 0);
    WriteFile(tmp / name + "/A.001", "x");
    MakeOld(tmp / name, age);
  };
  const int64_t day = 24 * 3600;
  folder("kardomel-send-aaaaaa", day + 60);
  folder("kardomel-send-bbbbbb", day - 60);
  folder("kardomel-sendXcccccc", 2 * day);
  WriteFile(tmp / "kardomel-send-dddddd", "a file");
  MakeOld(tmp / "kardomel-send-dddddd", 2 * day);
  WriteFile(elsewhere / "keep", "x");
  ASSERT_EQ(::symlink(elsewhere.Path().c_str(), (tmp / "kardomel-send-eeeeee").c_str()), 0);

  // The return value counts the folders removed: one.
  EXPECT_EQ(RemoveStaleSendFolders(env), 1);

  EXPECT_EQ(ListNames(tmp.Path()),
            (std::vector<std::string>{"kardomel-send-bbbbbb", "kardomel-send-dddddd",
                                      "kardomel-send-eeeeee", "kardomel-sendXcccccc"}));
  // The symlink's target folder keeps its file.
  EXPECT_TRUE(FileExists(elsewhere / "keep"));
}

}  // namespace
}  // namespace kardomel::testing
