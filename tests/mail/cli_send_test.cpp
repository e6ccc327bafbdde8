// SPDX-License-Identifier: GPL-3.0-or-later
// "kardomel-cli send": the same split-and-send, printing each message
// handed over and the folder that holds the parts.
#include "cli/cli_helpers.h"
#include "fakes/growing_source_env.h"
#include "mail_fixture.h"

namespace kardomel::testing {
namespace {

// A 3000-byte source at part size 2000 gives two parts. With --no-bat the set is parts and
// descriptor only. Each handed-over message prints one line with its subject, then its attachments
// indented by two spaces. The closing instruction and text follow, then the folder.
TEST_F(MailTest, CliSendPrintsTheMessagesAndTheFolder) {
  InstallFakeMailer();
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));

  // The run gets the fixture's env, whose temporary folder is tmp, so the send folder is made
  // under tmp, where SendFolder looks for it.
  TCliRun run = Cli({"send", "--size", "2000", "--no-bat", source}, env);

  EXPECT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::string folder = SendFolder();
  EXPECT_EQ(run.Out,
            "Übergeben: Kardomel Teildatei 1 von 2\n"
            "  " +
                folder +
                "Bericht.001\n"
                "Übergeben: Kardomel Teildatei 2 von 2\n"
                "  " +
                folder +
                "Bericht.002\n"
                "  " +
                folder +
                "Bericht.KDM\n"
                "Datei wurde versandt.\n"
                "Bericht.pdf wurde in 2 Teildateien geteilt und per E-Mail versandt.\n"
                "Ordner: " +
                folder + "\n");
  // The fake xdg-email ran once per part.
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(MailTest, CliSendTakesTheChecksumAndShellScriptOptions) {
  InstallFakeMailer();
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));

  // --checksums and --sh add .sha256, .crc and .sh to the last message, in that order, after part
  // 2 and the descriptor; --no-bat keeps .bat out.
  TCliRun run = Cli({"send", "--size", "2000", "--no-bat", "--checksums", "--sh", source}, env);

  EXPECT_EQ(run.Code, kExitDone) << run.Err;
  const std::string folder = SendFolder();
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(ValuesOf(calls[1], "--attach"),
            (std::vector<std::string>{folder + "Bericht.002", folder + "Bericht.KDM",
                                      folder + "Bericht.sha256", folder + "Bericht.crc",
                                      folder + "Bericht.sh"}));
  // The set checks itself with the peer tool in the send folder.
  if (Shell("command -v sha256sum >/dev/null") != 0) GTEST_SKIP() << "sha256sum not installed";
  // sha256sum runs inside the send folder; --ignore-missing skips listed files that are absent
  // there, and --quiet prints only mismatches.
  EXPECT_EQ(
      Shell("cd " + Quote(folder) + " && sha256sum -c --quiet --ignore-missing Bericht.sha256"), 0);
}

// A message not handed over is a failure of the command: exit 1, the
// listing gives the cause, the closing warning goes to stderr, and the
// folder with the set is named.
TEST_F(MailTest, CliSendExitsOneWhenAMessageWasNotHandedOver) {
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));
  // Each case gives whether the fake is installed, the only call that fails with exit 3 (0 when
  // not installed), the expected stderr instruction and stdout's first line.
  const struct {
    const char* name;
    bool installed;
    int onlyCall;
    const char* instruction;
    const char* firstLine;
  } cases[] = {
      {"no xdg-email", false, 0, "Datei wurde nicht versandt.",
       "Nicht übergeben: Kardomel Teildatei 1 von 2 (xdg-email wurde nicht gefunden oder kann "
       "nicht gestartet werden (Paket xdg-utils))\n"},
      {"second without client", true, 2, "Datei wurde nicht vollständig versandt.",
       "Übergeben: Kardomel Teildatei 1 von 2\n"},
  };
  for (const auto& c : cases) {
    // Each case gets its own temporary folder, so exactly one send folder is found there.
    // ClearCalls restarts the fake's numbering, so onlyCall 2 means this case's second message.
    TTempFolder temp;
    TTempDirEnv caseEnv(temp.Path());
    ClearCalls();
    if (c.installed)
      InstallFakeMailer(3, c.onlyCall);
    else
      RemoveMailer();

    TCliRun run = Cli({"send", "--size", "2000", source}, caseEnv);

    // A message not handed over is still an error exit, even when the first one went.
    EXPECT_EQ(run.Code, kExitError) << c.name;
    // rfind with position 0 returning 0 is a starts-with test.
    EXPECT_EQ(run.Out.rfind(c.firstLine, 0), 0u) << c.name << ": " << run.Out;
    EXPECT_EQ(run.Err.rfind(std::string(c.instruction) + "\nBericht.pdf wurde in 2 Teildateien "
                                                         "geteilt, aber ",
                            0),
              0u)
        << c.name << ": " << run.Err;
    if (c.installed) {
      EXPECT_NE(run.Out.find("Nicht übergeben: Kardomel Teildatei 2 von 2 (kein E-Mail-Programm "
                             "gefunden (xdg-email, Code 3))\n"),
                std::string::npos)
          << c.name << ": " << run.Out;
    }
    std::vector<std::string> folders = ListNames(temp.Path());
    ASSERT_EQ(folders.size(), 1u) << c.name;
    // The folder line names the case's own send folder, ending in '/'.
    EXPECT_NE(run.Out.find("Ordner: " + temp / folders[0] + "/\n"), std::string::npos) << c.name;
    EXPECT_EQ(ListNames(temp / folders[0]).size(), 4u) << c.name;
  }
}

// The parts of a source that changed still go, but after the split's
// warning, and a script learns of it as from split.
TEST_F(MailTest, CliSendOfASourceChangedWhileSplitWarnsAndExitsOne) {
  InstallFakeMailer();
  const std::string source = sources / "Bericht.pdf";
  WriteFile(source, PatternBytes(3000));
  // The split reads the source through this environment; its temp folder is tmp, so SendFolder and
  // the fake see the usual layout.
  TGrowingSourceEnv<TTempDirEnv> growing(tmp.Path());
  growing.Source = source;

  TCliRun run = Cli({"send", "--size", "2000", source}, growing);

  EXPECT_EQ(run.Code, kExitError) << run.Err;
  // Both texts must be on stderr, the changed-source warning before the send's closing message;
  // the exit code is still an error.
  const size_t warning = run.Err.find("Datei hat sich während des Teilens geändert.\n");
  const size_t sent = run.Err.find("Datei wurde versandt.\n");
  EXPECT_NE(warning, std::string::npos) << run.Err;
  EXPECT_LT(warning, sent) << run.Err;
  // Both parts were handed over despite the warning.
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(MailTest, CliSendRefusesWhatSplitRefuses) {
  InstallFakeMailer();
  const std::string source = sources / "Klein.txt";
  WriteFile(source, "abc");
  // A 3-byte source is refused, with the same code that split uses for a refusal.
  EXPECT_EQ(Cli({"send", source}, env).Code, kExitRefused);
  // Giving --dest to send is a usage error.
  EXPECT_EQ(Cli({"send", "--dest", tmp.Path(), source}, env).Code, kExitUsage);
  EXPECT_EQ(Cli({"send", sources / "missing"}, env).Code, kExitUsage);
  // A count beyond 32 bits is a typing error at both ends, as for split.
  EXPECT_EQ(Cli({"send", "--count", "-4294967297", source}, env).Code, kExitUsage);
  EXPECT_EQ(Cli({"send", "--count", "4294967297", source}, env).Code, kExitUsage);
  // None of these refused runs reached the mailer or left a send folder under tmp.
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(ListNames(tmp.Path()).empty());
}

}  // namespace
}  // namespace kardomel::testing
