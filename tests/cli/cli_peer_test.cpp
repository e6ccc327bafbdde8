// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli beside the tools it meets in a shell: sets that GNU split and
// 7-Zip write, tar through pipes in both directions, verify's JSON read by
// Python, and the manual pages as groff renders them.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/cli/cli_options.h"
#include "cli_helpers.h"
#include "fakes/fault_env.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// Uses std::string::find, so an empty Part counts as found in any text.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The path of the built program, taken from the build. It is used quoted in shell lines where
// kardomel-cli has to sit inside a pipe next to another tool.
const std::string kCli = KARDOMEL_CLI_PATH;

// GNU split names its parts after the whole file name, so film.mkv.003 belongs to a set whose
// target is film.mkv. The join must take that name without asking for an extension. Each case also
// checks where an output given with -o or --output puts the result.
TEST(CliPeers, GnuSplitSetsJoinToTheNameBeforeTheNumber) {
  if (Shell("split --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU split is missing";
  TTempFolder tmp;
  TFaultEnv env;
  // 30000 bytes in parts of 7000 give film.mkv.001 to film.mkv.004 of 7000 bytes and film.mkv.005
  // of 2000.
  const std::string content = PatternBytes(30000, 5);
  const struct {
    const char* name;
    std::vector<std::string> extra;
    const char* result;
  } cases[] = {
      {"by its name", {}, "film.mkv"},
      {"an extension it already has", {"--ext", "MKV"}, "film.mkv"},
      {"a name of the user's", {"-o", tmp / "out/copy.bin"}, "out/copy.bin"},
      {"a folder of the user's", {"--output", tmp / "out/"}, "out/film.mkv"},
  };
  // Made once, before the loop. The "-o" case names out/copy.bin, and the "--output" case ends in
  // a slash so that out/ is taken as a folder.
  ASSERT_EQ(Shell("mkdir " + Quote(tmp / "out")), 0);
  for (const auto& c : cases) {
    // Written again in every round because the shell line below removes it after splitting. The
    // join therefore meets no existing target, and the same part names are overwritten by each new
    // split.
    WriteFile(tmp / "film.mkv", content);
    // "-a 3 --numeric-suffixes=1" gives three-digit numbers starting at 001, the same form
    // kardomel uses for its own parts.
    ASSERT_EQ(
        Shell("cd " + Quote(tmp.Path()) +
              " && split -b 7000 -a 3 --numeric-suffixes=1 film.mkv film.mkv. && rm film.mkv"),
        0);
    std::vector<std::string> args{"join"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // The third part is handed over rather than the first, so the join has to find the whole set
    // from any of its members.
    args.push_back(tmp / "film.mkv.003");
    const TCliRun run = Cli(args, env);
    EXPECT_EQ(run.Code, kExitDone) << c.name << run.Err;
    // "Dateiendung" is the word of the extension question and its notes. It must not appear in any
    // case, because the name is already known from the parts.
    EXPECT_FALSE(Has(run.Out + run.Err, "Dateiendung")) << c.name << run.Out;
    EXPECT_EQ(ReadFile(tmp / c.result), content) << c.name;
    // Removes the result so that the next case's join does not meet an existing file and ask about
    // overwriting.
    std::remove((tmp / c.result).c_str());
  }
}

// "-mx0" stores data.bin without compression and "-v16k" cuts the archive into volumes of 16 KiB.
// 50000 bytes of data alone fill more than three volumes, so film.7z.004 must exist.
TEST(CliPeers, SevenZipVolumesJoinIntoTheArchive) {
  if (Shell("7z i >/dev/null 2>&1") != 0) GTEST_SKIP() << "7z is missing: no volume set to join";
  TTempFolder tmp;
  TFaultEnv env;
  WriteFile(tmp / "data.bin", PatternBytes(50000, 9));
  ASSERT_EQ(Shell("cd " + Quote(tmp.Path()) + " && 7z a -mx0 -v16k film.7z data.bin >/dev/null"),
            0);
  ASSERT_TRUE(FileExists(tmp / "film.7z.004"));
  const TCliRun run = Cli({"join", tmp / "film.7z.001"}, env);
  EXPECT_EQ(run.Code, kExitDone) << run.Err;
  // The name before the number is already film.7z, so no second ".7z" may be added.
  EXPECT_FALSE(FileExists(tmp / "film.7z.7z"));
  // 7z tests the joined file. That only passes when every volume went in, in order.
  EXPECT_EQ(Shell("cd " + Quote(tmp.Path()) + " && 7z t film.7z >/dev/null"), 0);
}

// Both directions run through pipes. tar writes to the split's standard input, and the join's
// standard output feeds tar x; diff -r then compares the trees.
TEST(CliPeers, TarThroughPipesRoundTripsByteForByte) {
  if (Shell("tar --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "tar is missing";
  TTempFolder tmp;
  ASSERT_EQ(Shell("mkdir -p " + Quote(tmp / "tree/sub") + " " + Quote(tmp / "parts") + " " +
                  Quote(tmp / "out")),
            0);
  // 300000 and 1234 bytes, in a subfolder, so the archive holds more than one file and one folder.
  WriteFile(tmp / "tree/a.bin", PatternBytes(300000, 1));
  WriteFile(tmp / "tree/sub/b.txt", PatternBytes(1234, 2));
  const std::string cli = Quote(kCli);
  // "-" reads the parts from standard input. --name supplies the set name tree.tar because a pipe
  // has none, and -b 64K cuts parts of 65536 bytes.
  ASSERT_EQ(Shell("cd " + Quote(tmp / "parts") + " && tar c -C " + Quote(tmp / "tree") + " . | " +
                  cli + " split -q -b 64K --checksums --name tree.tar -"),
            0);
  // The descriptor begins with the extension and the part count, each ended by CRLF. A count of 5
  // means the tar stream took more than 4×65536 and at most 5×65536 bytes.
  EXPECT_EQ(ReadFile(tmp / "parts/tree.KDM").substr(0, 8), "tar\r\n5\r\n");
  // The parts as sha256sum sees them (the whole is not there to check).
  EXPECT_EQ(
      Shell("cd " + Quote(tmp / "parts") + " && sha256sum -c --ignore-missing --quiet tree.sha256"),
      0);
  // "-o -" sends the rebuilt archive to standard output. The && makes the shell status that of
  // diff only when the extraction succeeded.
  EXPECT_EQ(
      Shell(cli + " join -q -o - " + Quote(tmp / "parts/tree.001") + " | tar x -C " +
            Quote(tmp / "out") + " && diff -r " + Quote(tmp / "tree") + " " + Quote(tmp / "out")),
      0);

  // A damaged part found after bytes went out ends with an error.
  std::string part = ReadFile(tmp / "parts/tree.003");
  // Flips the lowest bit of one byte in part 3. Parts 1 and 2 have already gone down the pipe by
  // then, so the join cannot withdraw them; it must end with exit 1 and the message below.
  part[10] ^= 1;
  WriteFile(tmp / "parts/tree.003", part);
  // "test $? = 1" turns exit code 1, and only that code, into shell status 0.
  EXPECT_EQ(Shell(cli + " join -o - " + Quote(tmp / "parts/tree.001") + " >/dev/null 2>" +
                  Quote(tmp / "err") + "; test $? = 1"),
            0);
  EXPECT_TRUE(Has(ReadFile(tmp / "err"), "Die Ausgabe ist unvollständig oder beschädigt"));

  // /dev/stdin is read as a file only where the parts can go.
  EXPECT_EQ(Shell("cd " + Quote(tmp / "out") + " && " + cli + " split /dev/stdin < " +
                  Quote(tmp / "tree/a.bin") + " 2>/dev/null; test $? = 2"),
            0);
}

TEST(CliPeers, VerifyJsonIsReadByPythonWithEachExitCode) {
  if (Shell("python3 -c 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is missing";
  // For the damaged case, dd writes the single byte "x" at offset 5 of s.002; conv=notrunc keeps
  // the rest of the part.
  const struct {
    const char* name;
    const char* spoil;  // a shell command in the set's folder
    int code;
    const char* states;
  } cases[] = {
      {"all right", "true", 0, "ok ok ok"},
      {"a part missing", "rm s.002", 5, "ok missing ok"},
      {"a part damaged", "printf x | dd of=s.002 bs=1 seek=5 conv=notrunc 2>/dev/null", 6,
       "ok damaged ok"},
      {"no checksums", "rm s.sha256 s.crc", 7, "unchecked unchecked unchecked"},
  };
  // A new folder and environment for each case, so one spoiled set cannot leak into the next.
  for (const auto& c : cases) {
    TTempFolder tmp;
    TFaultEnv env;
    WriteFile(tmp / "s.bin", PatternBytes(2500, 4));
    // 2500 bytes in parts of 1000 give s.001 and s.002 of 1000 bytes and s.003 of 500. --checksums
    // writes s.sha256 and s.crc, which the "no checksums" case removes.
    ASSERT_EQ(Cli({"split", "-b", "1000", "--checksums", tmp / "s.bin"}, env).Code, kExitDone);
    ASSERT_EQ(Shell("cd " + Quote(tmp.Path()) + " && " + c.spoil), 0) << c.name;
    // The shell status here is that of echo. The verify's own exit code is therefore written to a
    // file and read back below.
    Shell(Quote(kCli) + " verify --json " + Quote(tmp / "s.001") + " > " + Quote(tmp / "v.json") +
          " 2>/dev/null; echo $? > " + Quote(tmp / "code"));
    EXPECT_EQ(std::stoi(ReadFile(tmp / "code")), c.code) << c.name;
    // Python must parse the JSON as it stands. It prints set, target, count, exit and the part
    // states on one line, for example "s s.bin 3 5 ok missing ok".
    ASSERT_EQ(Shell("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                    "print(d[\"set\"], d[\"target\"], d[\"count\"], d[\"exit\"], "
                    "\" \".join(p[\"state\"] for p in d[\"parts\"]))' " +
                    Quote(tmp / "v.json") + " > " + Quote(tmp / "py")),
              0)
        << c.name << ReadFile(tmp / "v.json");
    // The exit value inside the JSON must equal the process's exit code.
    EXPECT_EQ(ReadFile(tmp / "py"), "s s.bin 3 " + std::to_string(c.code) + " " + c.states + "\n")
        << c.name;
  }
}

// "-ww" turns on every warning and "-z" throws away the output. Whatever groff writes to standard
// error is a warning, and the file must stay empty.
TEST(CliPeers, ManualPagesRenderWithoutWarnings) {
  if (Shell("groff -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is missing";
  for (const char* page : {"kardomel-cli.1", "kardomel.1"}) {
    const std::string path = std::string(KARDOMEL_SOURCE_DIR) + "/data/man/man1/" + page;
    ASSERT_TRUE(FileExists(path)) << page;
    TTempFolder tmp;
    EXPECT_EQ(Shell("groff -ww -man -Tutf8 -z " + Quote(path) + " 2> " + Quote(tmp / "w")), 0);
    EXPECT_EQ(ReadFile(tmp / "w"), "") << page;
  }
}

// The first half needs no bash. It reads the completion script as text, finds each command's case
// branch from "    name)" up to the next ";;", and requires every long option of that command
// inside it.
TEST(CliPeers, BashCompletionOffersCommandsOptionsAndPresets) {
  // Every option of the table is offered for its commands.
  const std::string text =
      ReadFile(std::string(KARDOMEL_SOURCE_DIR) + "/data/bash-completion/kardomel-cli");
  // Commands is a bit mask; an option is looked for only under the commands whose bits it carries.
  for (const TCliOption& option : CliOptions()) {
    for (const auto& [bit, name] : {std::pair{kCmdSplit, "split"}, std::pair{kCmdSend, "send"},
                                    std::pair{kCmdJoin, "join"}, std::pair{kCmdVerify, "verify"}}) {
      if ((option.Commands & bit) == 0) continue;
      // The four spaces and the closing parenthesis pick the case label rather than a mention of
      // the command elsewhere in the script.
      const size_t from = text.find(std::string("    ") + name + ")");
      const size_t to = text.find(";;", from);
      ASSERT_NE(from, std::string::npos) << name;
      // The trailing space keeps a long option from being found only as the start of a longer one.
      EXPECT_NE(text.substr(from, to - from).find(std::string(option.Long) + " "),
                std::string::npos)
          << option.Long << " for " << name;
    }
  }
  // The skip comes after the static check, so that check still runs where bash is missing.
  if (Shell("bash --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "bash is missing";
  const std::string script =
      std::string(KARDOMEL_SOURCE_DIR) + "/data/bash-completion/kardomel-cli";
  TTempFolder tmp;
  const struct {
    const char* line;  // the words typed, the last one being completed
    // The preset's space comes back escaped with a backslash, so the completed word stays one
    // shell word.
    const char* offers;
  } cases[] = {
      {"kardomel-cli sp", "split"},
      {"kardomel-cli join --ou", "--output"},
      {"kardomel-cli split -b CD", "CDROM\\ 700MB"},
      {"kardomel-cli verify --js", "--json"},
  };
  for (const auto& c : cases) {
    // Sources the script and sets COMP_WORDS to the typed words and COMP_CWORD to the index of the
    // last one; for "kardomel-cli sp" that index is 1. It then calls the completion function and
    // prints each offer of COMPREPLY on its own line.
    const std::string command =
        "source " + Quote(script) + "; COMP_WORDS=(" + c.line +
        "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _kardomel_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
    ASSERT_EQ(Shell("bash -c " + Quote(command) + " > " + Quote(tmp / "out") + " 2>&1"), 0)
        << c.line;
    // Only containment is checked, so other offers may come along.
    EXPECT_TRUE(Has(ReadFile(tmp / "out"), c.offers)) << c.line << ": " << ReadFile(tmp / "out");
  }
}

}  // namespace
}  // namespace kardomel::testing
