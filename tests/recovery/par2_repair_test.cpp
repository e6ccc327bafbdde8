// SPDX-License-Identifier: GPL-3.0-or-later
// Reading PAR2 sets and rebuilding what is lost: which parts are intact,
// missing or damaged, whether the recovery slices suffice, and the rebuilt
// files byte for byte, also from damaged or foreign volumes beside them.
#include "engine/recovery/par2_repair.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/recovery/par2_check.h"
#include "engine/recovery/par2_set.h"
#include "engine/recovery/recovery_creator.h"
#include "recovery_helpers.h"

namespace kardomel::testing {
namespace {

using enum TPar2FileState;

// Rewrites the index's first packet, the main packet, as a valid packet
// of a set whose id is not the main packet's hash.
void GiveMainPacketAnotherSetId(const std::string& index) {
  // PAR2 packets start with a 64-byte header whose 64-bit length sits at offset 8; the body is
  // copied unchanged under a new set id, and the packets after it stay as they were.
  std::string bytes = ReadFile(index);
  const size_t length = static_cast<size_t>(Par2Get64(bytes, 8));
  TMd5Hash otherId = Md5Of("another set");
  const std::string packet = Par2Packet(otherId, kPar2Main, bytes.substr(64, length - 64));
  ASSERT_EQ(packet.size(), length);
  WriteFile(index, packet + bytes.substr(length));
}

// Each case protects the parts, lets the set's other files be tampered with where asked, loses or
// damages parts, and then needs the reported states and the rebuilt parts to match.
TEST(Par2RepairTest, RebuildsLostPartsFromOurRecoveryData) {
  const struct {
    const char* name;
    size_t size, part;
    int percent;
    std::vector<int> deleted, damaged;
    // Done to the set's other files: "flip volume", "foreign volume",
    // "index with wrong set id".
    std::string extra = "";
    // The memory here is used only for the repair; the recovery data is always written with 256
    // MiB.
    uint64_t memory = 256u << 20, slice = 0;
  } cases[] = {
      {"part deleted, another damaged", 300123, 50000, 40, {2}, {4}},
      {"one part, damaged", 20000, 20000, 20, {}, {1}},
      {"last part shorter than a slice lost", 5000, 4096, 50, {2}, {}},
      {"100 percent, every part lost", 65541, 16384, 100, {1, 2, 3, 4, 5}, {}},
      {"repair in several passes", 400000, 100000, 30, {3}, {}, "", 20000, 32768},
      {"a damaged volume passed over", 300000, 50000, 40, {1}, {}, "flip volume"},
      {"a volume of another set beside", 300000, 50000, 40, {6}, {}, "foreign volume"},
      {"an index with a wrong set id", 300000, 50000, 40, {5}, {}, "index with wrong set id"},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string bytes = PatternBytes(static_cast<int64_t>(c.size), 9);
    const std::vector<std::string> parts = WriteParts(folder, "film", bytes, c.part);
    const std::string index = folder / "film.par2";
    const std::vector<std::string> written =
        ProtectParts(parts, index, c.part, c.percent, 256u << 20, c.slice);
    // Damages the last volume written, so the repair must pass over it and use the others.
    if (c.extra == "flip volume") FlipByte(written.back(), 100);
    if (c.extra == "foreign volume") {
      TTempFolder other;
      const auto otherParts = WriteParts(other, "film", PatternBytes(300000, 1), 50000);
      const auto otherFiles = ProtectParts(otherParts, other / "film.par2", 50000, 40);
      // Puts the last volume of a different set into this folder under a volume name, so the
      // reader meets it and must ignore it.
      ASSERT_EQ(std::rename(otherFiles.back().c_str(), (folder / "film.vol99+99.par2").c_str()), 0);
    }
    if (c.extra == "index with wrong set id") GiveMainPacketAnotherSetId(index);
    std::vector<TPar2FileState> expected(parts.size(), Intact);
    for (int k : c.deleted) {
      ASSERT_EQ(std::remove(parts[k - 1].c_str()), 0) << c.name;
      expected[k - 1] = Missing;
    }
    for (int k : c.damaged) {
      // Flips the last byte, so a damaged part keeps its size.
      FlipByte(parts[k - 1], FileSize(parts[k - 1]) - 1);
      expected[k - 1] = Damaged;
    }
    // The main packet orders files by id; compare by name.
    std::optional<TPar2Set> set = ReadPar2Set(*TEnv::Default(), index);
    ASSERT_TRUE(set) << c.name;
    std::vector<TPar2FileState> states = RepairInPlace(index, c.memory);
    ASSERT_EQ(states.size(), parts.size()) << c.name;
    for (size_t f = 0; f < set->Files.size(); ++f) {
      // The names have the form film.NNN; substr(5) drops "film." and film.003 gives index 2.
      const size_t k = std::stoul(set->Files[f].File.Name.substr(5)) - 1;
      EXPECT_EQ(states[f], expected[k]) << c.name << " " << set->Files[f].File.Name;
    }
    for (size_t k = 0; k < parts.size(); ++k)
      EXPECT_EQ(ReadFile(parts[k]), bytes.substr(k * c.part, c.part))
          << c.name << " part " << k + 1;
  }
}

// Four parts of 100000 bytes with 10 percent recovery lose two parts, half of all input slices,
// which is far more than the recovery slices.
TEST(Par2RepairTest, CountsWhatIsMissingWhenRecoveryDoesNotSuffice) {
  TTempFolder folder;
  const std::string bytes = PatternBytes(400000, 3);
  const std::vector<std::string> parts = WriteParts(folder, "film", bytes, 100000);
  ProtectParts(parts, folder / "film.par2", 100000, 10);
  std::remove(parts[0].c_str());
  std::remove(parts[2].c_str());
  std::optional<TPar2Set> set = ReadPar2Set(*TEnv::Default(), folder / "film.par2");
  ASSERT_TRUE(set);
  const TPar2SetCheck check = CheckPar2Set(*TEnv::Default(), *set);
  EXPECT_FALSE(check.Repairable());
  // The recovery slice count is rounded up to a whole tenth of the input slices.
  EXPECT_EQ(check.RecoverySlices, (set->InputSlices + 9) / 10);
  EXPECT_EQ(check.MissingSlices, 2 * set->InputSlices / 4);
  // The rebuild must throw rather than write partial files, and afterwards the folder holds only
  // the two parts left and the set's PAR2 files.
  EXPECT_THROW(RebuildPar2Files(*TEnv::Default(), *set, check), EKardomel);
  EXPECT_EQ(ListNames(folder.Path()).size(), 2u + set->Par2Files.size());
}

// A set whose file name climbs out of the folder, enters a subfolder or is ".." itself must not be
// read at all.
TEST(Par2RepairTest, RefusesSetsWhoseNamesLeaveTheFolder) {
  for (const std::string name : {"../film.001", "sub/film.001", ".."}) {
    TTempFolder folder;
    const std::string bytes = PatternBytes(9000, 3);
    // The set describes one file by name, size and MD5, with 4096-byte slices; the whole content
    // is fed at offset 0 before the index is written.
    TRecoveryCreator creator({{name, bytes.size(), Md5Of(bytes)}}, 4096, 1);
    creator.Feed(0, bytes.data(), bytes.size());
    creator.Write(*TEnv::Default(), folder / "film.par2", {}, "test");
    EXPECT_FALSE(ReadPar2Set(*TEnv::Default(), folder / "film.par2")) << name;
  }
}

}  // namespace
}  // namespace kardomel::testing
