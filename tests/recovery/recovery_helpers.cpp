// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery_helpers.h"

#include <gtest/gtest.h>

#include "engine/env.h"
#include "engine/recovery/par2_repair.h"
#include "engine/recovery/par2_set.h"
#include "engine/recovery/recovery_creator.h"
#include "engine/recovery/recovery_layout.h"
#include "support/part_number.h"

namespace kardomel::testing {

// Runs the tool through the shell with all its output discarded; only an exit status of 0 counts
// as present.
bool Par2Present() { return Shell("par2 --version >/dev/null 2>&1") == 0; }

std::vector<std::string> WriteParts(const TTempFolder& folder, const std::string& stem,
                                    const std::string& bytes, size_t partSize) {
  std::vector<std::string> paths;
  // The k == 1 clause makes at least one part, so empty Bytes give a single empty STEM.001; 2500
  // bytes at PartSize 1000 give parts of 1000, 1000 and 500 bytes.
  for (size_t at = 0, k = 1; at < bytes.size() || k == 1; at += partSize, ++k) {
    paths.push_back(folder / (stem + "." + FormatPartNumber(static_cast<int32_t>(k))));
    WriteFile(paths.back(), bytes.substr(std::min(at, bytes.size()), partSize));
  }
  return paths;
}

std::vector<std::string> ProtectParts(const std::vector<std::string>& parts,
                                      const std::string& indexPath, size_t partSize, int percent,
                                      uint64_t memory, uint64_t sliceSize) {
  uint64_t total = 0;
  for (const std::string& part : parts) total += static_cast<uint64_t>(FileSize(part));
  // The total comes from the sizes on disk; a SliceSize of 0 picks the slice size from PartSize
  // and that total.
  return CreateRecoveryFiles(*TEnv::Default(), parts, indexPath,
                             sliceSize ? sliceSize : ChooseSliceSize(partSize, total), percent,
                             "Kardomel test", memory);
}

std::vector<TPar2FileState> RepairInPlace(const std::string& index, uint64_t memory) {
  TEnv& env = *TEnv::Default();
  std::optional<TPar2Set> set = ReadPar2Set(env, index);
  if (!set) return {};
  const TPar2SetCheck check = CheckPar2Set(env, *set);
  std::vector<TPar2FileState> states;
  // States are taken before any rebuild, so they report the damage as found.
  for (const TPar2FileCheck& file : check.Files) states.push_back(file.State);
  if (!check.Repairable()) return states;
  // Each rebuilt file, written under a temporary path, is renamed onto the path the set gives for
  // that file.
  for (const TPar2Rebuilt& rebuilt : RebuildPar2Files(env, *set, check, memory))
    env.RenameEntry(rebuilt.TempPath, set->PathOf(rebuilt.File), true);
  return states;
}

void FlipByte(const std::string& path, int64_t offset) {
  std::string bytes = ReadFile(path);
  // A failed assertion returns from this function before anything is written.
  ASSERT_LT(offset, static_cast<int64_t>(bytes.size())) << path;
  // Inverting every bit makes the byte differ from its old value, whatever that was.
  bytes[static_cast<size_t>(offset)] = static_cast<char>(~bytes[static_cast<size_t>(offset)]);
  WriteFile(path, bytes);
}

}  // namespace kardomel::testing
