// SPDX-License-Identifier: GPL-3.0-or-later
// The kardomel-cli program itself: without a terminal its questions take
// the cancelling answer, under a pseudo-terminal (script) they are asked.
#include <gtest/gtest.h>

#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// Each test starts from a set a.001 to a.003 with its descriptor, next to an a.bin that the join
// would overwrite.
class CliTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original = PatternBytes(5000);
    WriteFile(tmp / "a.bin", original);
    // 5000 bytes in parts of 2000 give three parts.
    ASSERT_EQ(Shell(Quote(KARDOMEL_CLI_PATH) + " split --size 2000 " + Quote(tmp / "a.bin") +
                    " >/dev/null"),
              0);
    // Replaced by other content, so every join meets an existing target and has to ask before
    // writing.
    WriteFile(tmp / "a.bin", "old");
  }
  // Runs the join of the set; under a pseudo-terminal fed with Typed when
  // Typed is given. Returns the exit code.
  int Join(const char* typed) {
    // The set is joined through its descriptor, a.KDM.
    const std::string command = Quote(KARDOMEL_CLI_PATH) + " join " + Quote(tmp / "a.KDM");
    // Standard input from /dev/null means no terminal, so the question takes its cancelling
    // answer.
    if (typed == nullptr) return Shell(command + " </dev/null >/dev/null 2>&1");
    // script -qec runs the command under a pseudo-terminal, and printf supplies the typed answer.
    // timeout 20 ends a run that would otherwise wait for input forever.
    return Shell("printf '" + std::string(typed) + "' | timeout 20 script -qec " + Quote(command) +
                 " /dev/null >/dev/null 2>&1");
  }

  TTempFolder tmp;
  std::string original;
};

TEST_F(CliTerminalTest, WithoutATerminalTheOverwriteIsDeclined) {
  // Declined: exit 4 and a.bin unchanged.
  EXPECT_EQ(Join(nullptr), 4);
  EXPECT_EQ(ReadFile(tmp / "a.bin"), "old");
}

TEST_F(CliTerminalTest, AtThePromptTheUserDecides) {
  if (Shell("script --version >/dev/null 2>&1 && timeout --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "script (util-linux) is not available";
  // Answer 2 declines and leaves "old"; answer 1 overwrites with the rebuilt file.
  EXPECT_EQ(Join("2\\n"), 4);
  EXPECT_EQ(ReadFile(tmp / "a.bin"), "old");
  EXPECT_EQ(Join("1\\n"), 0);
  EXPECT_EQ(ReadFile(tmp / "a.bin"), original);
}

TEST_F(CliTerminalTest, ThePasswordIsAskedAtTheTerminal) {
  if (Shell("script --version >/dev/null 2>&1 && timeout --version >/dev/null 2>&1 && "
            "command -v 7z >/dev/null") != 0)
    GTEST_SKIP() << "script (util-linux) or 7z is not available";
  TTempFolder out;
  // The two parts are used here only as two input files of an encrypted split.
  const std::string command = Quote(KARDOMEL_CLI_PATH) + " split --encrypt --size 1000 --dest " +
                              Quote(out.Path()) + " " + Quote(tmp / "a.001") + " " +
                              Quote(tmp / "a.002");
  // The password is typed twice, once to enter it and once to confirm it.
  ASSERT_EQ(Shell("printf 'Kennwort\\nKennwort\\n' | timeout 20 script -qec " + Quote(command) +
                  " /dev/null >/dev/null 2>&1"),
            0);
  ASSERT_EQ(Shell("cat " + Quote(out.Path()) + "_a.0* > " + Quote(out / "joined.zip")), 0);
  // 7z can only test the archive with that password if the prompt really took the typed text.
  EXPECT_EQ(Shell("7z t -pKennwort " + Quote(out / "joined.zip") + " >/dev/null"), 0);
}

// At a terminal the progress bar of a zip step names packing, then splitting.
TEST_F(CliTerminalTest, TheProgressBarNamesEachStep) {
  if (Shell("script --version >/dev/null 2>&1 && timeout --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "script (util-linux) is not available";
  TTempFolder out;
  WriteFile(tmp / "b.bin", PatternBytes(3000000, 2));
  const std::string command = Quote(KARDOMEL_CLI_PATH) + " split --zip --size 1000000 --dest " +
                              Quote(out.Path()) + " " + Quote(tmp / "a.bin") + " " +
                              Quote(tmp / "b.bin");
  // The second argument of script is the file that records what the terminal showed, progress bar
  // included.
  ASSERT_EQ(Shell("timeout 20 script -qec " + Quote(command) + " " + Quote(tmp / "terminal") +
                  " </dev/null >/dev/null 2>&1"),
            0);
  const std::string shown = ReadFile(tmp / "terminal");
  const size_t packing = shown.find("Packen [");
  ASSERT_NE(packing, std::string::npos) << shown;
  // The search starts at the packing bar, so splitting must be shown after it.
  EXPECT_NE(shown.find("Teilen [", packing), std::string::npos) << shown;
}

}  // namespace
}  // namespace kardomel::testing
