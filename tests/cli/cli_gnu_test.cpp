// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's arguments as users of GNU tools give them: the table of
// argument vectors and what the parser makes of them, or its one-line error.
#include <gtest/gtest.h>

#include "app/cli/cli_args.h"
#include "cli_helpers.h"
#include "fakes/fault_env.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// True when part occurs anywhere in text.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What a row expects of the parsed arguments; unset fields are not checked.
struct TParsed {
  // Every field is compared in the loop, so a field a row leaves out must come out empty, unset or
  // false.
  std::vector<std::string> Files = {};
  std::optional<std::string> Size = {}, Count = {}, Output = {}, Name = {};
  bool Quiet = false, Yes = false, Json = false, Help = false;
};

TEST(ParseArgs, TakesOptionsTheGnuWay) {
  const struct {
    std::vector<std::string> args;
    TParsed want;
  } cases[] = {
      {{"split", "-b", "5M", "f"}, {{"f"}, "5M"}},
      {{"split", "--size=5MB", "f"}, {{"f"}, "5MB"}},
      {{"split", "-b5M", "f"}, {{"f"}, "5M"}},
      {{"split", "-qb", "1,5G", "f"}, {.Files = {"f"}, .Size = "1,5G", .Quiet = true}},
      {{"send", "-n", "3", "f"}, {.Files = {"f"}, .Count = "3"}},
      {{"split", "--count=3", "f"}, {.Files = {"f"}, .Count = "3"}},
      {{"split", "-qy", "f"}, {.Files = {"f"}, .Quiet = true, .Yes = true}},
      {{"join", "-o", "out.bin", "f.001"}, {.Files = {"f.001"}, .Output = "out.bin"}},
      {{"join", "--output=-", "f.001"}, {.Files = {"f.001"}, .Output = "-"}},
      {{"split", "--", "-b", "--x"}, {.Files = {"-b", "--x"}}},
      {{"split", "--name", "d.tar", "-"}, {.Files = {"-"}, .Name = "d.tar"}},
      {{"verify", "--json", "f.001"}, {.Files = {"f.001"}, .Json = true}},
      {{"verify", "--quiet", "f.001"}, {.Files = {"f.001"}, .Quiet = true}},
      {{"join", "-h"}, {.Help = true}},
  };
  for (const auto& c : cases) {
    // The printed argument vector tags every failure with its row.
    const std::string row = ::testing::PrintToString(c.args);
    TCliArgs parsed;
    // ASSERT stops the test at the first row that throws.
    ASSERT_NO_THROW(parsed = ParseArgs(c.args)) << row;
    EXPECT_EQ(parsed.Files, c.want.Files) << row;
    EXPECT_EQ(parsed.Size, c.want.Size) << row;
    EXPECT_EQ(parsed.Count, c.want.Count) << row;
    EXPECT_EQ(parsed.Output, c.want.Output) << row;
    EXPECT_EQ(parsed.Name, c.want.Name) << row;
    EXPECT_EQ(parsed.Quiet, c.want.Quiet) << row;
    EXPECT_EQ(parsed.Yes, c.want.Yes) << row;
    EXPECT_EQ(parsed.Json, c.want.Json) << row;
    EXPECT_EQ(parsed.Help, c.want.Help) << row;
  }
}

TEST(ParseArgs, RefusesWithOneLineNamingTheFault) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "Befehl fehlt."},
      {{"cut", "f"}, "Unbekannter Befehl: cut"},
      {{"split", "--fast", "f"}, "Unbekannte Option: --fast"},
      {{"split", "-x", "f"}, "Unbekannte Option: -x"},
      {{"split", "--size"}, "Wert fehlt für --size"},
      {{"split", "f", "-b"}, "Wert fehlt für -b"},
      {{"split", "--yes=1", "f"}, "Die Option --yes nimmt keinen Wert."},
      {{"split", "--ext", "avi", "f"}, "Die Option --ext gilt nicht für split."},
      {{"send", "--dest", "d", "f"}, "Die Option --dest gilt nicht für send."},
      {{"split"}, "DATEI fehlt."},
      {{"join", "a.001", "b.001"}, "Genau eine DATEI angeben."},
      {{"split", "-b", "1M", "-n", "3", "f"}, "--size und --count schließen sich aus."},
      {{"split", "-"}, "Für die Standardeingabe (-) einen Namen mit --name angeben."},
      {{"split", "--name", "x", "f"}, "--name gilt nur für die Standardeingabe (-)."},
      {{"split", "-n", "3", "--name", "x", "-"},
       "--count geht nicht mit der Standardeingabe: ihre Größe ist nicht bekannt."},
      {{"split", "--zip", "--name", "x", "-"}, "--zip geht nicht mit der Standardeingabe (-)."},
      {{"join", "-o", "x", "--dest", "d", "f.001"}, "--output und --dest schließen sich aus."},
      {{"join", "-o", "-", "--delete", "f.001"},
       "--delete geht nicht mit --output -: die Ausgabe lässt sich nicht prüfen."},
  };
  for (const auto& c : cases) {
    const std::string row = ::testing::PrintToString(c.args);
    try {
      // Each row must throw TUsageError; returning normally fails the row.
      ParseArgs(c.args);
      ADD_FAILURE() << row << ": accepted";
    } catch (const TUsageError& error) {
      // The message is compared in full, so any change in wording breaks the row.
      EXPECT_EQ(error.Message, c.message) << row;
    }
  }
}

TEST(RunCli, HelpVersionAndUsageErrorsAsGnuToolsGiveThem) {
  TFaultEnv env;
  for (const char* version : {"--version", "-V"}) {
    const TCliRun run = Cli({version}, env);
    EXPECT_EQ(run.Code, kExitDone) << version;
    // rfind at position 0 checks a prefix: the version line must begin with this text and hold
    // exactly one newline.
    EXPECT_EQ(run.Out.rfind("kardomel-cli (Kardomel) 9.", 0), 0u) << run.Out;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << run.Out;
  }
  for (const char* command : {"split", "join", "verify", "send", "integrate"}) {
    const TCliRun run = Cli({command, "--help"}, env);
    EXPECT_EQ(run.Code, kExitDone) << command;
    EXPECT_TRUE(Has(run.Out, std::string("kardomel-cli ") + command)) << run.Out;
    // Help goes to stdout only.
    EXPECT_EQ(run.Err, "") << command;
  }
  EXPECT_TRUE(Has(Cli({"split", "-h"}, env).Out, "  -b, --size=GRÖSSE"));
  EXPECT_TRUE(Has(Cli({"join", "-h"}, env).Out, "  -o, --output=DATEI"));
  const TCliRun full = Cli({"--help"}, env);
  for (const char* part : {"--json", "--checksums", "--sh", "KiB", "700MB = 700 MiB", "7 nichts"})
    EXPECT_TRUE(Has(full.Out, part)) << part;

  const TCliRun wrong = Cli({"split", "--size=1M", "--frobnicate", "f"}, env);
  EXPECT_EQ(wrong.Code, kExitUsage);
  // One line naming the fault and one pointing to --help, on stderr, with exit code kExitUsage.
  EXPECT_EQ(wrong.Err,
            "kardomel-cli: Unbekannte Option: --frobnicate\nMehr mit: kardomel-cli --help\n");
  EXPECT_EQ(wrong.Out, "");
}

TEST(RunCli, QuietKeepsStdoutEmptyAndStillWarnsOnStderr) {
  TTempFolder tmp;
  TFaultEnv env;
  WriteFile(tmp / "q.bin", PatternBytes(3000));
  // 3000 bytes in 1K parts; -q must leave both streams empty on success.
  const TCliRun split = Cli({"split", "-qb", "1K", tmp / "q.bin"}, env);
  EXPECT_EQ(split.Code, kExitDone) << split.Err;
  EXPECT_EQ(split.Out + split.Err, "");
  // Removed so that the join writes the file from the parts.
  std::remove((tmp / "q.bin").c_str());
  const TCliRun join = Cli({"join", "--quiet", tmp / "q.KDM"}, env);
  EXPECT_EQ(join.Code, kExitDone) << join.Err;
  EXPECT_EQ(join.Out + join.Err, "");
  // The refusal text goes to stderr even with -q, and stdout stays empty.
  const TCliRun refused = Cli({"split", "-q", "--size=0", tmp / "q.001"}, env);
  EXPECT_EQ(refused.Code, kExitRefused);
  EXPECT_EQ(refused.Out, "");
  EXPECT_TRUE(Has(refused.Err, "Fehlerhafte Eingabe.")) << refused.Err;
}

}  // namespace
}  // namespace kardomel::testing
