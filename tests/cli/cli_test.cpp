// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli in process: arguments, exit codes, which stream a text goes
// to, and the questions answered without a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "app/cli/interrupt.h"
#include "cli_helpers.h"
#include "engine/part_size.h"
#include "engine/split_set.h"
#include "fakes/fault_env.h"
#include "fakes/growing_source_env.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// An empty Part counts as found, as std::string::find reports it at position 0.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A 5,000,000-byte Urlaub.avi is written for every test. env is a TFaultEnv through which single
// tests make deletes or reads fail.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = tmp / "Urlaub.avi";
    WriteFile(source, PatternBytes(5000000));
  }
  // Input is fed to the command as its standard input. Interactive says whether the questions are
  // asked as at a terminal.
  TCliRun Run(const std::vector<std::string>& args, const std::string& input = "",
              bool interactive = false) {
    return Cli(args, env, input, interactive);
  }

  TTempFolder tmp;
  std::string source;
  TFaultEnv env;
};

TEST_F(CliTest, HelpExitsZeroWithTheUsage) {
  for (const char* help : {"help", "--help", "-h"}) {
    TCliRun run = Run({help});
    // Help is a success: the usage goes to standard output, and standard error stays empty.
    EXPECT_EQ(run.Code, kExitDone) << help;
    EXPECT_TRUE(Has(run.Out, "kardomel-cli split")) << help;
    EXPECT_EQ(run.Err, "") << help;
  }
}

// Every case must fail before anything is written, so the folder holds only Urlaub.avi afterwards.
TEST_F(CliTest, UsageErrorsExitTwoAndWriteNothing) {
  const std::string missing = tmp / "missing";
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no command", {}},
      {"unknown command", {"cut", source}},
      {"no file", {"split"}},
      {"value missing", {"split", source, "--size"}},
      {"unknown option", {"split", "--fast", source}},
      {"size and count", {"split", "--size", "1000", "--count", "3", source}},
      {"join option for split", {"split", "--ext", "avi", source}},
      {"split option for join", {"join", "--count", "3", tmp / "Urlaub.001"}},
      {"file missing", {"split", missing}},
      {"destination missing", {"split", "--dest", missing, source}},
      {"join of an ordinary file", {"join", source}},
      {"count beyond 32 bits", {"split", "--count", "4294967298", source}},
  };
  // 4294967298 is 2^32 + 2; cut to 32 bits it would become a count of 2, so it has to be refused
  // as a whole.
  for (const auto& c : cases) {
    TCliRun run = Run(c.args);
    EXPECT_EQ(run.Code, kExitUsage) << c.name;
    EXPECT_TRUE(Has(run.Err, "kardomel-cli: ")) << c.name << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.name;
    EXPECT_EQ(ListNames(tmp.Path()), std::vector<std::string>{"Urlaub.avi"}) << c.name;
  }
}

// Without a size the 5,000,000 bytes become 4 parts. The descriptor holds extension, count and
// total size, each ended by CRLF.
TEST_F(CliTest, SplitAndJoinReportOnStdout) {
  TTempFolder parts, rebuilt;
  TCliRun split = Run({"split", "--dest", parts.Path(), source});
  EXPECT_EQ(split.Code, kExitDone) << split.Err;
  EXPECT_EQ(split.Err, "");
  EXPECT_EQ(split.Out, "Datei wurde geteilt.\n" + source + " wurde im Ordner\n" + parts.Path() +
                           "\nin 4 Teile geteilt.\n");
  EXPECT_EQ(ReadFile(parts / "Urlaub.KDM"), "avi\r\n4\r\n5000000\r\n");

  // The join is given the third part, and --delete empties the parts folder, descriptor included.
  TCliRun join = Run({"join", "--dest", rebuilt.Path(), "--delete", parts / "Urlaub.003"});
  EXPECT_EQ(join.Code, kExitDone) << join.Err;
  EXPECT_EQ(join.Err, "");
  EXPECT_EQ(join.Out, "Teildateien zusammengesetzt.\n" + rebuilt / "Urlaub.avi" +
                          " wurde zusammengesetzt.\nDie Teildateien wurden gelöscht.\n");
  EXPECT_EQ(ReadFile(rebuilt / "Urlaub.avi"), ReadFile(source));
  EXPECT_TRUE(ListNames(parts.Path()).empty());
}

TEST_F(CliTest, JoinWithoutDescriptorTakesTheTypedExtension) {
  // Parts of 2,000,000 bytes give three parts, with neither a descriptor nor a batch file.
  ASSERT_EQ(Run({"split", "--size", "2000000", "--no-kdm", "--no-bat", source}).Code, kExitDone);
  std::remove(source.c_str());
  TCliRun missing = Run({"join", tmp / "Urlaub.001"});
  // Without a descriptor and without --ext the join refuses, and says so on standard output.
  EXPECT_EQ(missing.Code, kExitRefused);
  EXPECT_TRUE(Has(missing.Out, "Dateiendung unbekannt."));
  EXPECT_TRUE(Has(missing.Out, "Dateiendung fehlt."));

  // With --ext any part of the set will do, here the second.
  TCliRun join = Run({"join", "--ext", "avi", tmp / "Urlaub.002"});
  EXPECT_EQ(join.Code, kExitDone) << join.Err;
  EXPECT_EQ(ReadFile(source), PatternBytes(5000000));
}

TEST_F(CliTest, FileWithoutExtensionJoinsUnderItsOwnName) {
  const std::string readme = tmp / "README";
  WriteFile(readme, PatternBytes(5000, 2));
  ASSERT_EQ(Run({"split", "--size", "2000", readme}).Code, kExitDone);
  // A source without an extension leaves the first line of the descriptor empty; 5000 bytes in
  // parts of 2000 make a count of 3.
  EXPECT_EQ(ReadFile(tmp / "README.KDM"), "\r\n3\r\n5000\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"join", tmp / "README.KDM"},
        std::vector<std::string>{"join", "--ext", "txt", tmp / "README.001"}}) {
    std::remove(readme.c_str());
    TCliRun join = Run(args);
    EXPECT_EQ(join.Code, kExitDone) << args.back() << join.Err;
    EXPECT_EQ(ReadFile(readme), PatternBytes(5000, 2)) << args.back();
    EXPECT_FALSE(FileExists(tmp / "README.txt"));
  }
}

TEST_F(CliTest, ExtensionThatIsAPathIsRefusedAndNothingIsTouched) {
  TTempFolder parts;
  ASSERT_EQ(Run({"split", "--dest", parts.Path(), source}).Code, kExitDone);
  // The extension line is rewritten as a path that climbs out of the folder.
  WriteFile(parts / "Urlaub.KDM", "x/../../escape\r\n4\r\n5000000\r\n");
  const auto before = ListNames(parts.Path());
  TCliRun join = Run({"join", "--delete", parts / "Urlaub.001"});
  EXPECT_EQ(join.Code, kExitRefused);
  EXPECT_TRUE(Has(join.Err, "Ungültige Dateiendung.")) << join.Err;
  // Even with --delete the refusal leaves every file in place.
  EXPECT_EQ(ListNames(parts.Path()), before);
}

TEST_F(CliTest, PipeAsSourceIsRefused) {
  // A named pipe is no ordinary file; it is refused rather than read.
  ASSERT_EQ(Shell("mkfifo " + Quote(tmp / "fifo")), 0);
  TCliRun run = Run({"split", "--count", "2", tmp / "fifo"});
  EXPECT_EQ(run.Code, kExitRefused);
  EXPECT_TRUE(Has(run.Err, "Keine gewöhnliche Datei.")) << run.Err;
}

TEST_F(CliTest, PartsThatCannotBeDeletedAreNamedAndTheExitCodeSaysSo) {
  TTempFolder parts, rebuilt;
  ASSERT_EQ(Run({"split", "--dest", parts.Path(), source}).Code, kExitDone);
  // Only the delete of Urlaub.002 is made to fail; the join and the other deletes go through.
  env.FailDelete(parts / "Urlaub.002");
  TCliRun join = Run({"join", "--dest", rebuilt.Path(), "--delete", parts / "Urlaub.001"});
  // The rebuilt file is complete, yet the exit is kExitError so that a script learns a part was
  // left behind.
  EXPECT_EQ(join.Code, kExitError);
  EXPECT_FALSE(Has(join.Out + join.Err, "Die Teildateien wurden gelöscht."));
  EXPECT_TRUE(Has(join.Err, "konnten nicht gelöscht werden:\n" + parts / "Urlaub.002\n"))
      << join.Err;
  EXPECT_EQ(ReadFile(rebuilt / "Urlaub.avi"), ReadFile(source));
  EXPECT_EQ(ListNames(parts.Path()), std::vector<std::string>{"Urlaub.002"});
}

TEST_F(CliTest, RefusalsAndWarningsGoToStderr) {
  TCliRun zero = Run({"split", "--size", "0", source});
  EXPECT_EQ(zero.Code, kExitRefused);
  EXPECT_EQ(zero.Out, "");
  EXPECT_EQ(zero.Err,
            "Fehlerhafte Eingabe.\nDie Teilgröße \"0\" ist keine positive Größe.\n"
            "Beispiele: 1456128, 10.000.000, 700M, 1,5G, 2 GiB oder eine Vorgabe wie "
            "\"E-Mail 5MB\". K, M, G, T zählen wie KiB, MiB, GiB, TiB und wie KB, MB, GB der "
            "Vorgaben je 1024.\n");
  // 1000 parts exceed the maximum; the recovery tests show 999 still accepted.
  TCliRun tooMany = Run({"split", "--count", "1000", source});
  EXPECT_EQ(tooMany.Code, kExitRefused);
  EXPECT_TRUE(Has(tooMany.Err, "Maximale Teilanzahl überschritten."));
  TCliRun noCount = Run({"split", "--count", "0", source});
  EXPECT_EQ(noCount.Code, kExitRefused);
  // Only the source is left after the three refusals.
  EXPECT_TRUE(ListNames(tmp.Path()).size() == 1);

  // A warning on the way does not change a successful end.
  const std::string quoted = tmp / "a\"b.txt";
  // A file name with a double quote cannot go into the batch file. The split warns on standard
  // error and still ends with kExitDone.
  WriteFile(quoted, PatternBytes(3000));
  TCliRun script = Run({"split", "--size", "1000", quoted});
  EXPECT_EQ(script.Code, kExitDone);
  EXPECT_TRUE(Has(script.Err, "Keine Batch-Datei erzeugt."));
  EXPECT_TRUE(Has(script.Out, "Datei wurde geteilt."));
}

// A size or destination given but unusable is named for what it is, not
// reported as missing.
TEST_F(CliTest, ArgumentsThatCannotServeAreNamedForWhatIsWrong) {
  TTempFolder other;
  const std::string afile = other / "afile";
  WriteFile(afile, "the user's file");
  const std::string notUnderstood = "\" wurde nicht verstanden.\n";
  const std::string notPositive = "\" ist keine positive Größe.\n";
  // 99999999999999999999 is above 2^64. 9999999999GB is 9999999999 × 2^30, about 1.07e19, above
  // the largest signed 64-bit value of about 9.22e18.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string says;
  } cases[] = {
      {"negative size", {"split", "--size", "-1", source}, kExitRefused, "\"-1" + notPositive},
      {"zero megabytes", {"split", "--size", "0MB", source}, kExitRefused, "\"0MB" + notPositive},
      {"unknown unit",
       {"split", "--size", "100XB", source},
       kExitRefused,
       "\"100XB" + notUnderstood},
      {"empty size", {"split", "--size", "", source}, kExitRefused, "\"" + notUnderstood},
      {"beyond 64 bits",
       {"split", "--size", "99999999999999999999", source},
       kExitRefused,
       "\"99999999999999999999\" ist zu groß.\n"},
      {"gigabytes beyond 64 bits",
       {"split", "--size", "9999999999GB", source},
       kExitRefused,
       "\"9999999999GB\" ist zu groß.\n"},
      {"zipped split",
       {"split", "--zip", "--size", "100XB", source},
       kExitRefused,
       "\"100XB" + notUnderstood},
      {"send", {"send", "--size", "-1", source}, kExitRefused, "\"-1" + notPositive},
      {"split into a file",
       {"split", "--dest", afile, source},
       kExitUsage,
       "Das Ziel ist eine Datei, kein Ordner: " + afile + "\n"},
      {"join into a file",
       {"join", "--dest", afile, tmp / "Urlaub.001"},
       kExitUsage,
       "Das Ziel ist eine Datei, kein Ordner: " + afile + "\n"},
      {"missing folder",
       {"split", "--dest", other / "nowhere", source},
       kExitUsage,
       "Zielordner nicht gefunden: " + other / "nowhere" + "\n"},
  };
  // Besides the named message, no case may claim that an argument is missing, and afile must keep
  // its content.
  for (const auto& c : cases) {
    TCliRun run = Run(c.args);
    EXPECT_EQ(run.Code, c.code) << c.name;
    EXPECT_TRUE(Has(run.Err, c.says)) << c.name << ": " << run.Err;
    EXPECT_FALSE(Has(run.Err, "muss angegeben werden")) << c.name;
    // Only the refused size cases carry the input heading and the size examples.
    if (c.code == kExitRefused) {
      EXPECT_TRUE(Has(run.Err, "Fehlerhafte Eingabe.\nDie Teilgröße ")) << c.name << run.Err;
      EXPECT_TRUE(Has(run.Err, "Beispiele: 1456128, 10.000.000, 700M")) << c.name << ": examples";
    }
    EXPECT_EQ(run.Out, "") << c.name;
    EXPECT_EQ(ListNames(tmp.Path()), std::vector<std::string>{"Urlaub.avi"}) << c.name;
    EXPECT_EQ(ReadFile(afile), "the user's file") << c.name;
  }
}

TEST_F(CliTest, OverwriteIsDeclinedWithoutATerminalUnlessYes) {
  TTempFolder parts;
  ASSERT_EQ(Run({"split", "--dest", parts.Path(), source}).Code, kExitDone);
  WriteFile(parts / "Urlaub.avi", "old");
  TCliRun declined = Run({"join", parts / "Urlaub.KDM"});
  // Without a terminal the overwrite question is answered No: kExitCancelled, a note on standard
  // output, and the old file kept.
  EXPECT_EQ(declined.Code, kExitCancelled);
  EXPECT_TRUE(Has(declined.Err, "Datei bereits vorhanden."));
  EXPECT_TRUE(Has(declined.Out,
                  "Hinweis.\nDie Datei " + parts / "Urlaub.avi" + " wurde nicht zusammengesetzt."));
  EXPECT_EQ(ReadFile(parts / "Urlaub.avi"), "old");

  // --yes answers Yes without asking.
  TCliRun yes = Run({"join", "--yes", parts / "Urlaub.KDM"});
  EXPECT_EQ(yes.Code, kExitDone) << yes.Err;
  EXPECT_EQ(ReadFile(parts / "Urlaub.avi"), ReadFile(source));
}

// A user's own Urlaub.sh stands where --sh would write the set's script.
TEST_F(CliTest, SplitOverAUsersScriptIsDeclinedWithoutATerminalUnlessYes) {
  TTempFolder parts;
  const std::string mine = "#!/bin/sh\nrsync -a ~/Filme/ /media/backup/\n";
  WriteFile(parts / "Urlaub.sh", mine);
  TCliRun declined = Run({"split", "--sh", "--dest", parts.Path(), source});
  EXPECT_EQ(declined.Code, kExitCancelled);
  EXPECT_TRUE(Has(declined.Err,
                  "Wollen Sie die bestehende Datei " + parts / "Urlaub.sh" + " überschreiben?"))
      << declined.Err;
  EXPECT_TRUE(Has(declined.Out, "Hinweis.\nDie Datei " + source + " wurde nicht geteilt."))
      << declined.Out;
  // The question comes before any part is written, so the folder holds only the user's script.
  EXPECT_EQ(ListNames(parts.Path()), std::vector<std::string>{"Urlaub.sh"});
  EXPECT_EQ(ReadFile(parts / "Urlaub.sh"), mine);

  TCliRun yes = Run({"split", "--sh", "--yes", "--dest", parts.Path(), source});
  EXPECT_EQ(yes.Code, kExitDone) << yes.Err;
  EXPECT_TRUE(Has(ReadFile(parts / "Urlaub.sh"), "'./Urlaub.004'"));
  // Four parts, descriptor, batch file and script: seven files.
  EXPECT_EQ(ListNames(parts.Path()).size(), 7u);  // four parts, .KDM, .bat, .sh
}

// The source is rewritten with 10000 bytes. Four parts come out as three of 2501 bytes and a last
// one of 2497.
TEST_F(CliTest, CountDerivesTheSize) {
  WriteFile(source, PatternBytes(10000));
  TCliRun run = Run({"split", "--count", "4", source});
  EXPECT_EQ(run.Code, kExitDone) << run.Err;
  EXPECT_EQ(FileSize(tmp / "Urlaub.001"), 2501);
  EXPECT_EQ(FileSize(tmp / "Urlaub.004"), 2497);
  EXPECT_FALSE(FileExists(tmp / "Urlaub.005"));
}

// Reports the source as large as a test needs, so that a size of gigabytes
// can be checked without writing it.
class TLargeSourceEnv : public TFaultEnv {
 public:
  int64_t EntrySize(const std::string& path) override {
    return path == Large ? LargeSize : TFaultEnv::EntrySize(path);
  }
  std::string Large;
  int64_t LargeSize = 0;
};

// A preset need not equal its plain unit: "CDROM 700MB" gives 734000800, while "700MB" gives 700 ×
// 1048576 = 734003200.
TEST_F(CliTest, SizeTextsBecomeTheirByteCounts) {
  const struct {
    const char* text;
    int64_t bytes;
  } cases[] = {
      {"E-Mail 5MB", 5242880},   {"CDROM 700MB", 734000800}, {"700MB", 700LL * 1048576},
      {"2GB", 2LL * 1073741824}, {"1456128", 1456128},
  };
  for (const auto& c : cases) {
    TTempFolder dest;
    TLargeSourceEnv large;
    large.Large = source;
    // Three part sizes, so the split would need more than a single part.
    large.LargeSize = 3 * c.bytes;
    // The split asks for a full part size of free space: one byte less
    // brings the question, which takes No without a terminal.
    large.SetFreeSpace(dest.Path(), c.bytes - 1);
    TCliRun asked = Cli({"split", "--size", c.text, "--dest", dest.Path(), source}, large);
    EXPECT_EQ(asked.Code, kExitCancelled) << c.text;
    EXPECT_TRUE(Has(asked.Err, "Hinweis!")) << c.text;
    // Exactly one part size of free space lets the split go on without the question.
    large.SetFreeSpace(dest.Path(), c.bytes);
    TCliRun done = Cli({"split", "--size", c.text, "--dest", dest.Path(), source}, large);
    EXPECT_EQ(done.Code, kExitDone) << c.text << done.Err;
  }
}

// Ctrl+C reaches the handler, not the default that would end the program
// with a part half written; the command stops, cleans up and exits 4.
TEST_F(CliTest, InterruptStopsTheCommandAndExitsFour) {
  ASSERT_EQ(Run({"split", "--size", "2000000", source}).Code, kExitDone);
  // Installs the handler, so the raised SIGINT sets the flag instead of ending the test program.
  CatchInterrupt();
  ASSERT_EQ(std::raise(SIGINT), 0);
  ASSERT_NE(*InterruptFlag(), 0);
  const std::vector<std::string> set = ListNames(tmp.Path());
  ASSERT_EQ(std::remove(source.c_str()), 0);
  // The flag is already set, so the join stops at its start. It keeps every part and leaves no
  // temporary file.
  TCliRun join = Cli({"join", tmp / "Urlaub.001"}, env, "", false, InterruptFlag());
  EXPECT_EQ(join.Code, kExitCancelled);
  EXPECT_TRUE(Has(join.Err, "Abgebrochen")) << join.Err;
  EXPECT_FALSE(Has(join.Out, "zusammengesetzt")) << join.Out;
  std::vector<std::string> left = set;
  // The source was removed above, so it drops out of the expected listing.
  left.erase(std::find(left.begin(), left.end(), "Urlaub.avi"));
  EXPECT_EQ(ListNames(tmp.Path()), left);  // every part, no temporary file

  WriteFile(source, PatternBytes(5000000));
  TTempFolder out;
  // The flag is never reset, so this split stops too. It has no complete part, and the message
  // about an incomplete file does not appear.
  TCliRun split = Cli({"split", "--size", "1000000", "--dest", out.Path(), source}, env, "", false,
                      InterruptFlag());
  EXPECT_EQ(split.Code, kExitCancelled);
  EXPECT_TRUE(ListNames(out.Path()).empty());  // the begun part is gone
  EXPECT_TRUE(Has(split.Err, "Teilen abgebrochen.\nKeine Teildatei wurde vollständig geschrieben."))
      << split.Err;
  EXPECT_FALSE(Has(split.Err, "Abgebrochen: die unvollständige Datei")) << split.Err;
}

// The set of a source that changed is kept, but a script learns of it.
TEST_F(CliTest, SourceChangedWhileItWasSplitExitsOne) {
  TTempFolder dest;
  TGrowingSourceEnv<TFaultEnv> growing;
  growing.Source = source;
  // The growing source changes during the split. The parts written stay, three of them for
  // 5,000,000 bytes in parts of 2,000,000, together with the descriptor and the batch file, but
  // the exit is kExitError.
  TCliRun run = Cli({"split", "--size", "2000000", "--dest", dest.Path(), source}, growing);
  EXPECT_EQ(run.Code, kExitError);
  EXPECT_TRUE(Has(run.Err, "Datei hat sich während des Teilens geändert.\n")) << run.Err;
  EXPECT_TRUE(Has(run.Err, source + " hat sich während des Teilens geändert")) << run.Err;
  EXPECT_EQ(ListNames(dest.Path()),
            (std::vector<std::string>{"Urlaub.001", "Urlaub.002", "Urlaub.003", "Urlaub.KDM",
                                      "Urlaub.bat"}));
}

TEST_F(CliTest, ErrorsExitOneUnderFehlermeldung) {
  TTempFolder dest;
  // Makes reading the source fail, which must surface as a read error with the I/O error text
  // under "Fehlermeldung!".
  env.ReadErrorAt(source, 2);
  TCliRun run = Run({"split", "--dest", dest.Path(), source});
  EXPECT_EQ(run.Code, kExitError);
  EXPECT_TRUE(Has(run.Err, "Fehlermeldung!\nDatei kann nicht gelesen werden: " + source +
                               " (Eingabe-/Ausgabefehler)"))
      << run.Err;
  EXPECT_FALSE(Has(run.Out, "Datei wurde geteilt."));
}

TEST_F(CliTest, QuestionsAreAnsweredAtThePrompt) {
  TTempFolder parts;
  ASSERT_EQ(Run({"split", "--dest", parts.Path(), source}).Code, kExitDone);
  WriteFile(parts / "Urlaub.avi", "old");
  // With a terminal pretended, answer 2 declines the overwrite.
  EXPECT_EQ(Run({"join", parts / "Urlaub.KDM"}, "2\n", true).Code, kExitCancelled);
  EXPECT_EQ(ReadFile(parts / "Urlaub.avi"), "old");
  // The answer x is not taken, so the question is asked again, and 1 overwrites.
  EXPECT_EQ(Run({"join", parts / "Urlaub.KDM"}, "x\n1\n", true).Code, kExitDone);
  EXPECT_EQ(ReadFile(parts / "Urlaub.avi"), ReadFile(source));

  // A missing last part may come with the next disk: Abbrechen to give up.
  std::rename((parts / "Urlaub.004").c_str(), (tmp / "held").c_str());
  // --yes settles the overwrite. The missing last part still brings a wait for the next disk,
  // which "a" cancels.
  TCliRun cancelled = Run({"join", "--yes", parts / "Urlaub.KDM"}, "a\n", true);
  EXPECT_EQ(cancelled.Code, kExitCancelled);
  EXPECT_TRUE(Has(cancelled.Err, "Kardomel wartet."));
}

}  // namespace
}  // namespace kardomel::testing
