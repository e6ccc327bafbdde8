// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of the recovery data a split writes: the slice size, how many
// recovery slices a redundancy asks for, and how they are spread over the
// volume files NAME.volAA+BB.par2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kardomel {

// About how many input slices a set gets: enough that a lost part costs
// only its own share of recovery slices, few enough that a repair's
// system of equations stays small.
inline constexpr uint64_t kTargetSlices = 2000;
// The smallest slice, unless a part is smaller: below it the checksums
// alone would outweigh the data.
inline constexpr uint64_t kMinSliceSize = 4096;
// The memory the recovery slices of one pass may take; more are made (or
// used) in several passes over ranges of the slices.
inline constexpr uint64_t kRecoveryMemory = 256ull << 20;

// The slice size for parts of PartSize bytes (all but the last) making up
// TotalSize bytes: a multiple of 4 that divides the part size where such a
// size lies near TotalSize / kTargetSlices per part, so that no part ends
// in a padded slice; never so small that the set has more than 32,768
// slices.
uint64_t ChooseSliceSize(uint64_t partSize, uint64_t totalSize);

// The input slices of files of these lengths cut into slices of SliceSize.
uint64_t CountSlices(const std::vector<uint64_t>& lengths, uint64_t sliceSize);

// The recovery slices that rebuild Percent (1-100) of InputSlices: rounded
// up, at least one.
uint32_t RecoverySliceCount(uint64_t inputSlices, int percent);

// One recovery volume: the slices with exponents First .. First+Count-1.
struct TRecoveryVolume {
  uint32_t First = 0;
  uint32_t Count = 0;
  std::string Path;  // NAME.volAA+BB.par2
};

// The volumes for Count recovery slices beside the index IndexPath
// (NAME.par2): 1, 2, 4, ... slices each, as other PAR2 tools spread them,
// so that a small loss needs only a small download; no volume holds more
// than MaxPerVolume slices.
std::vector<TRecoveryVolume> VolumeLayout(const std::string& indexPath, uint32_t count,
                                          uint32_t maxPerVolume);

}  // namespace kardomel
