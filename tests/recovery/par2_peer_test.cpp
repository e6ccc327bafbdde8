// SPDX-License-Identifier: GPL-3.0-or-later
// The par2 tool as a peer: recovery data we write is accepted by it, and a
// set it protected is read and repaired by us.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "recovery_helpers.h"

namespace kardomel::testing {
namespace {

// Each case splits a pattern into parts and protects them with our recovery writer, then has par2
// verify the intact set, lose or damage parts, repair them, and restore every part exactly.
TEST(Par2PeerTest, Par2VerifiesOurSetsAndRepairsThemFromOurRecoveryData) {
  if (!Par2Present()) GTEST_SKIP() << "the par2 tool is missing (Debian package par2)";
  const struct {
    const char* name;
    size_t size, part;
    int percent;
    std::vector<int> deleted, damaged;  // part numbers
    // A case that leaves these out gets 256 MiB and slice 0; the several-passes case gives less
    // memory than a single slice.
    uint64_t memory = 256ull << 20, slice = 0;
  } cases[] = {
      {"several parts", 300123, 50000, 40, {2}, {4}},
      {"one part", 20000, 20000, 10, {}, {1}},
      {"last part shorter than a slice", 5000, 4096, 50, {2}, {}},
      {"file smaller than a slice", 3000, 3000, 100, {1}, {}, 256ull << 20, 4096},
      {"100 percent, every part lost", 65541, 16384, 100, {1, 2, 3, 4, 5}, {}},
      {"recovery data in several passes", 200000, 100000, 50, {1}, {}, 16384, 65536},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string bytes = PatternBytes(static_cast<int64_t>(c.size), 5);
    const std::vector<std::string> parts = WriteParts(folder, "film", bytes, c.part);
    const std::string index = folder / "film.par2";
    ProtectParts(parts, index, c.part, c.percent, c.memory, c.slice);
    // The tool must accept our index and volumes before anything is lost.
    ASSERT_EQ(Shell("par2 verify -q " + Quote(index) + " >/dev/null"), 0) << c.name;
    // Part numbers in the cases start at 1.
    for (int k : c.deleted) ASSERT_EQ(std::remove(parts[k - 1].c_str()), 0) << c.name;
    // The flipped byte sits in the middle of the part.
    for (int k : c.damaged) FlipByte(parts[k - 1], FileSize(parts[k - 1]) / 2);
    ASSERT_EQ(Shell("par2 repair -q " + Quote(index) + " >/dev/null"), 0) << c.name;
    // Part k holds bytes from k * part; std::min keeps the start within the string, and substr
    // shortens the last part, e.g. 65541 bytes in parts of 16384 leave a fifth part of 5 bytes.
    for (size_t k = 0; k < parts.size(); ++k)
      EXPECT_EQ(ReadFile(parts[k]), bytes.substr(std::min(k * c.part, bytes.size()), c.part))
          << c.name << " part " << k + 1;
  }
}

// GNU split makes film.001 to film.011 from 1000003 bytes, ten of 100000 and one of 3; par2
// protects them with 15 percent redundancy in 20000-byte slices, then our repair must rebuild one
// deleted and one damaged part.
TEST(Par2PeerTest, WeRepairAGnuSplitSetThatPar2Protected) {
  if (!Par2Present()) GTEST_SKIP() << "the par2 tool is missing (Debian package par2)";
  TTempFolder folder;
  const std::string bytes = PatternBytes(1000003, 4);
  WriteFile(folder / "source", bytes);
  ASSERT_EQ(Shell("cd " + Quote(folder.Path()) +
                  " && split -b 100000 -a 3 --numeric-suffixes=1 source film. && rm source && "
                  "par2 create -q -q -r15 -s20000 film.par2 film.0* >/dev/null"),
            0);
  ASSERT_EQ(std::remove((folder / "film.004").c_str()), 0);
  FlipByte(folder / "film.007", 5000);
  // Returns one state per file of the set, found before the repair.
  const std::vector<TPar2FileState> states = RepairInPlace(folder / "film.par2");
  ASSERT_EQ(states.size(), 11u);
  EXPECT_EQ(std::count(states.begin(), states.end(), TPar2FileState::Missing), 1);
  EXPECT_EQ(std::count(states.begin(), states.end(), TPar2FileState::Damaged), 1);
  // The names pad k to three digits: "00" before one digit, "0" before two.
  for (int k = 1; k <= 11; ++k)
    EXPECT_EQ(ReadFile(folder / ("film." + std::string(k < 10 ? "00" : "0") + std::to_string(k))),
              bytes.substr((k - 1) * 100000, 100000))
        << k;
}

}  // namespace
}  // namespace kardomel::testing
