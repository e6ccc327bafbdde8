// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery data end to end through kardomel-cli: a split with --recovery
// that par2 accepts, and our verify, join and repair on sets with lost and
// damaged parts, ours and those par2 protected.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli_helpers.h"
#include "engine/env.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// Asks the shell for par2; a missing tool makes the checks below that use it drop out.
bool Par2Present() { return Shell("par2 --version >/dev/null 2>&1") == 0; }

// Inverts every bit of the byte at Offset. The ASSERT ends only this helper, and the caller goes
// on.
void FlipByteAt(const std::string& path, size_t offset) {
  std::string bytes = ReadFile(path);
  ASSERT_LT(offset, bytes.size());
  bytes[offset] = static_cast<char>(~bytes[offset]);
  WriteFile(path, bytes);
}

// A file of 1,000,003 bytes split into ten parts of 100,000 bytes and a
// short one, with recovery data for Percent of it.
struct TProtectedSplit {
  TTempFolder folder;
  std::string bytes;
  // 1,000,003 bytes in parts of 100,000 give ten full parts and film.011 of 3 bytes. The source is
  // removed afterwards, so only the recovery data can make up for a lost part.
  explicit TProtectedSplit(int percent, uint32_t seed = 21) : bytes(PatternBytes(1000003, seed)) {
    WriteFile(folder / "film.bin", bytes);
    const TCliRun run = Cli(
        {"split", "--size", "100000", "--recovery", std::to_string(percent), folder / "film.bin"},
        *TEnv::Default());
    EXPECT_EQ(run.Code, 0) << run.Err;
    std::remove((folder / "film.bin").c_str());
  }
  // Lets a set be used like its folder: set / "film.001" is the path of that part.
  std::string operator/(const std::string& name) const { return folder / name; }
  // K counts from 1, so Part(3) is bytes 200000 to 299999. For K = 11 substr returns the 3 bytes
  // that are left.
  std::string Part(int k) const { return bytes.substr((k - 1) * 100000u, 100000); }
};

// With 20 percent recovery data, one lost part and one damaged part are both within reach.
TEST(CliRecoveryTest, LostAndDamagedPartsAreRebuiltByUsAndByPar2) {
  TProtectedSplit set(20);
  ASSERT_TRUE(FileExists(set / "film.par2"));
  if (Par2Present()) {
    // The recovery data the split wrote must be accepted as it is by the par2 tool itself.
    EXPECT_EQ(Shell("par2 verify -q " + Quote(set / "film.par2") + " >/dev/null"), 0);
  }
  std::remove((set / "film.003").c_str());
  FlipByteAt(set / "film.006", 777);

  TCliRun verify = Cli({"verify", set / "film.001"}, *TEnv::Default());
  // Exit 8 goes with a set that has losses but can be repaired. Each part's state and the word
  // "reparierbar" appear on standard output.
  EXPECT_EQ(verify.Code, 8) << verify.Out << verify.Err;
  EXPECT_NE(verify.Out.find("film.001: in Ordnung\n"), std::string::npos) << verify.Out;
  EXPECT_NE(verify.Out.find("film.003: fehlt\n"), std::string::npos) << verify.Out;
  EXPECT_NE(verify.Out.find("film.006: beschädigt\n"), std::string::npos) << verify.Out;
  EXPECT_NE(verify.Out.find("\nreparierbar\n"), std::string::npos) << verify.Out;
  TCliRun json = Cli({"verify", "--json", set / "film.001"}, *TEnv::Default());
  EXPECT_EQ(json.Code, 8) << json.Out << json.Err;
  EXPECT_NE(json.Out.find("\"recovery\": {\"repairable\": true, \"missing_blocks\": "),
            std::string::npos)
      << json.Out;

  if (Par2Present()) {
    // par2 repairs a copy of the folder's contents, so that our join and repair below still meet
    // the lost and damaged parts.
    TTempFolder copy;
    ASSERT_EQ(Shell("cp -a " + Quote(set.folder.Path()) + ". " + Quote(copy.Path())), 0);
    EXPECT_EQ(Shell("par2 repair -q " + Quote(copy / "film.par2") + " >/dev/null"), 0);
    EXPECT_EQ(ReadFile(copy / "film.003"), set.Part(3));
    EXPECT_EQ(ReadFile(copy / "film.006"), set.Part(6));
  }

  // The join rebuilds the whole file and leaves the parts as they are.
  TTempFolder out;
  // The join rebuilds the whole file from the recovery data without writing the parts back.
  // film.003 stays missing and film.006 stays damaged afterwards.
  TCliRun join = Cli({"join", "--dest", out.Path(), set / "film.KDM"}, *TEnv::Default());
  EXPECT_EQ(join.Code, 0) << join.Out << join.Err;
  EXPECT_EQ(ReadFile(out / "film.bin"), set.bytes);
  const std::string said = join.Out + join.Err;
  EXPECT_NE(said.find("Teildatei film.003 fehlte und wurde aus den Wiederherstellungsdaten "
                      "wiederhergestellt."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("film.006 war beschädigt"), std::string::npos) << said;
  EXPECT_FALSE(FileExists(set / "film.003"));
  EXPECT_NE(ReadFile(set / "film.006"), set.Part(6));

  // Unlike the join, repair writes the missing and damaged parts back into the folder, after which
  // a verify finds nothing wrong.
  TCliRun repair = Cli({"repair", set / "film.par2"}, *TEnv::Default());
  EXPECT_EQ(repair.Code, 0) << repair.Out << repair.Err;
  EXPECT_EQ(ReadFile(set / "film.003"), set.Part(3));
  EXPECT_EQ(ReadFile(set / "film.006"), set.Part(6));
  EXPECT_EQ(Cli({"verify", set / "film.KDM"}, *TEnv::Default()).Code, 0);
}

// 9990 bytes in parts of 10 make 999 parts. 300100 in 100000 leave a last part of 100 bytes. 7 in
// 3 make parts of 3, 3 and 1. 70001 in 20000 make four parts, all of which are lost with 100
// percent.
TEST(CliRecoveryTest, EdgesOfTheSetAreProtected) {
  const struct {
    const char* name;
    size_t size, part;
    int percent;
    std::vector<int> lost;
  } cases[] = {
      {"999 parts", 9990, 10, 1, {500}},
      {"a last part shorter than a slice", 300100, 100000, 25, {4}},
      {"parts smaller than the smallest slice", 7, 3, 50, {2}},
      {"100 percent, every part lost", 70001, 20000, 100, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    TTempFolder folder, out;
    const std::string bytes = PatternBytes(static_cast<int64_t>(c.size), 3);
    WriteFile(folder / "film.bin", bytes);
    TCliRun split = Cli({"split", "--size", std::to_string(c.part), "--recovery",
                         std::to_string(c.percent), folder / "film.bin"},
                        *TEnv::Default());
    ASSERT_EQ(split.Code, 0) << c.name << split.Err;
    if (Par2Present()) {
      EXPECT_EQ(Shell("par2 verify -q " + Quote(folder / "film.par2") + " >/dev/null"), 0)
          << c.name;
    }
    for (int k : c.lost) {
      // "film.%03d" gives names such as film.500, matching the three-digit part numbers.
      char name[16];
      std::snprintf(name, sizeof name, "film.%03d", k);
      // A removal that fails would mean the case did not produce the part it expects to lose.
      ASSERT_EQ(std::remove((folder / name).c_str()), 0) << c.name << name;
    }
    TCliRun join = Cli({"join", "--dest", out.Path(), folder / "film.KDM"}, *TEnv::Default());
    EXPECT_EQ(join.Code, 0) << c.name << join.Out << join.Err;
    EXPECT_EQ(ReadFile(out / "film.bin"), bytes) << c.name;
  }
}

// 10 percent of about one million bytes cannot replace two lost parts of 100,000 bytes each.
TEST(CliRecoveryTest, TooMuchLostNamesItAndWritesNothing) {
  TProtectedSplit set(10);
  std::remove((set / "film.002").c_str());
  std::remove((set / "film.005").c_str());
  // Taken after the losses. Neither the join with --delete nor the repair may add or remove any
  // file from here on.
  const std::vector<std::string> before = ListNames(set.folder.Path());
  TCliRun verify = Cli({"verify", set / "film.001"}, *TEnv::Default());
  EXPECT_EQ(verify.Code, 5);
  EXPECT_NE(verify.Out.find("nicht reparierbar ("), std::string::npos) << verify.Out;
  TCliRun join = Cli({"join", "--delete", set / "film.KDM"}, *TEnv::Default());
  // The join ends with exit 3, names each lost part, and --delete takes nothing away.
  EXPECT_EQ(join.Code, 3) << join.Out << join.Err;
  const std::string said = join.Out + join.Err;
  EXPECT_NE(said.find("Teildatei film.002 fehlt."), std::string::npos) << said;
  EXPECT_NE(said.find("Teildatei film.005 fehlt."), std::string::npos) << said;
  EXPECT_EQ(ListNames(set.folder.Path()), before);
  EXPECT_EQ(Cli({"repair", set / "film.001"}, *TEnv::Default()).Code, 5);
  EXPECT_EQ(ListNames(set.folder.Path()), before);
}

// Both sets come from the same file name but from different contents, seeds 21 and 22.
TEST(CliRecoveryTest, JoinDeleteTakesTheRecoveryFilesOfThisSetOnly) {
  TProtectedSplit set(10);
  TProtectedSplit other(10, 22);
  // Another set's volume under this set's name, and another set's index.
  ASSERT_EQ(
      std::rename((other / "film.vol00+01.par2").c_str(), (set / "film.vol90+01.par2").c_str()), 0);
  ASSERT_EQ(std::rename((other / "film.par2").c_str(), (set / "other.par2").c_str()), 0);
  TTempFolder out;
  TCliRun join =
      Cli({"join", "--delete", "--dest", out.Path(), set / "film.KDM"}, *TEnv::Default());
  EXPECT_EQ(join.Code, 0) << join.Out << join.Err;
  EXPECT_EQ(ReadFile(out / "film.bin"), set.bytes);
  // Everything of this set goes: parts, descriptor, index and volumes. The two files of the other
  // set stay behind.
  EXPECT_EQ(ListNames(set.folder.Path()),
            (std::vector<std::string>{"film.vol90+01.par2", "other.par2"}));
}

// The set is made by GNU split and par2 alone, with no descriptor and no file of ours.
TEST(CliRecoveryTest, GnuSplitSetProtectedByPar2IsJoinedAndRepaired) {
  if (!Par2Present()) GTEST_SKIP() << "the par2 tool is missing (Debian package par2)";
  TTempFolder folder;
  const std::string bytes = PatternBytes(500001, 8);
  WriteFile(folder / "source", bytes);
  // 500001 bytes give film.001 to film.005 of 100,000 bytes and film.006 of 1 byte. par2 protects
  // them with 25 percent redundancy in blocks of 20,000 bytes.
  ASSERT_EQ(Shell("cd " + Quote(folder.Path()) +
                  " && split -b 100000 -a 3 --numeric-suffixes=1 source film. && rm source && "
                  "par2 create -q -q -r25 -s20000 film.par2 film.0* >/dev/null"),
            0);
  std::remove((folder / "film.002").c_str());
  TTempFolder out;
  // There is no descriptor, so --ext bin gives the name film.bin.
  TCliRun join =
      Cli({"join", "--ext", "bin", "--dest", out.Path(), folder / "film.001"}, *TEnv::Default());
  EXPECT_EQ(join.Code, 0) << join.Out << join.Err;
  EXPECT_EQ(ReadFile(out / "film.bin"), bytes);
  EXPECT_EQ(Cli({"repair", folder / "film.001"}, *TEnv::Default()).Code, 0);
  // Repair writes the lost part back, equal to the second 100,000 bytes of the source.
  EXPECT_EQ(ReadFile(folder / "film.002"), bytes.substr(100000, 100000));
}

}  // namespace
}  // namespace kardomel::testing
