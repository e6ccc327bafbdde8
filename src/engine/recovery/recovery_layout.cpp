// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/recovery_layout.h"

#include <algorithm>

#include "engine/recovery/gf16.h"

namespace kardomel {
namespace {

uint64_t RoundUp4(uint64_t n) { return (n + 3) / 4 * 4; }

uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// A size of PartSize / K for K near Wanted that is a multiple of 4; 0 when
// none lies there.
uint64_t DividingSize(uint64_t partSize, uint64_t wanted, uint64_t minSize) {
  // Tries K from Wanted up to twice Wanted first (smaller slices), then downward to half of
  // Wanted; for example PartSize 1,000,000 and Wanted 10 returns 100,000 at K = 10.
  for (uint64_t k = wanted; k <= 2 * wanted; ++k)
    if (partSize % k == 0 && (partSize / k) % 4 == 0 && partSize / k >= minSize)
      return partSize / k;
  // When Wanted is 1 the loop starts at K = 0 and ends at once, so there is never a division by
  // zero.
  for (uint64_t k = wanted - 1; k >= 1 && k >= wanted / 2; --k)
    if (partSize % k == 0 && (partSize / k) % 4 == 0 && partSize / k >= minSize)
      return partSize / k;
  return 0;
}

}  // namespace

uint64_t ChooseSliceSize(uint64_t partSize, uint64_t totalSize) {
  // Clamps the part size to 1 .. TotalSize, so a part longer than the whole set counts as the set,
  // and a TotalSize of 0 gives a part size of 1.
  partSize = std::max<uint64_t>(1, std::min(partSize, std::max<uint64_t>(totalSize, 1)));
  const uint64_t parts = std::max<uint64_t>(1, CeilDiv(totalSize, partSize));
  // Slices may be smaller than 4096 bytes only when the part itself is smaller; the floor is then
  // the part size rounded up to 4.
  const uint64_t minSize = std::min(kMinSliceSize, RoundUp4(partSize));
  // Slices wanted per part, for example TotalSize 10 GB in 1 GB parts gives 10 parts and 200
  // slices each.
  const uint64_t perPart = std::max<uint64_t>(1, CeilDiv(kTargetSlices, parts));
  uint64_t size = DividingSize(partSize, perPart, minSize);
  // No exact divisor lies near the wanted count, so the last slice of each part is padded; the
  // size is rounded up to 4 and kept at least MinSize.
  if (size == 0) size = std::max(minSize, RoundUp4(CeilDiv(partSize, perPart)));
  // Never more slices than the field has constants for.
  while (parts * CeilDiv(partSize, size) > kMaxInputSlices) size = RoundUp4(size * 2);
  return size;
}

uint64_t CountSlices(const std::vector<uint64_t>& lengths, uint64_t sliceSize) {
  uint64_t count = 0;
  // Each file is cut on its own, so each file ends in its own, possibly short, slice; a file of
  // length 0 adds none.
  for (uint64_t length : lengths) count += CeilDiv(length, sliceSize);
  return count;
}

uint32_t RecoverySliceCount(uint64_t inputSlices, int percent) {
  // Percent is clamped to 1..100 and the result rounded up, for example 2000 slices at 5 % give
  // 100 and 3 slices at 10 % give 1.
  const uint64_t count =
      CeilDiv(inputSlices * static_cast<uint64_t>(std::clamp(percent, 1, 100)), 100);
  return static_cast<uint32_t>(std::max<uint64_t>(1, count));
}

std::vector<TRecoveryVolume> VolumeLayout(const std::string& indexPath, uint32_t count,
                                          uint32_t maxPerVolume) {
  std::vector<TRecoveryVolume> volumes;
  uint32_t first = 0;
  uint32_t next = 1;
  while (first < count) {
    TRecoveryVolume volume;
    volume.First = first;
    // Sizes run 1, 2, 4, ..., cut by the slices left and by MaxPerVolume, where 0 counts as 1;
    // Count 10 gives volumes of 1, 2, 4 and 3 slices starting at 0, 1, 3 and 7.
    volume.Count = std::min({next, count - first, std::max<uint32_t>(1, maxPerVolume)});
    volumes.push_back(volume);
    first += volume.Count;
    // The cap at 2^30 keeps the doubling from overflowing 32 bits.
    next = std::min<uint32_t>(next * 2, 1u << 30);
  }
  // Numbers are padded to the digits of Count, at least 2, so that names sort in order: Count 10
  // gives vol00+01 through vol07+03.
  const size_t width = std::max<size_t>(2, std::to_string(count).size());
  auto padded = [&](uint32_t n) {
    std::string digits = std::to_string(n);
    return std::string(width - std::min(width, digits.size()), '0') + digits;
  };
  // Only an exact lowercase ".par2" suffix is stripped; any other path keeps its whole name before
  // ".volAA+BB.par2".
  const std::string stem = indexPath.size() >= 5 && indexPath.ends_with(".par2")
                               ? indexPath.substr(0, indexPath.size() - 5)
                               : indexPath;
  for (TRecoveryVolume& volume : volumes)
    volume.Path = stem + ".vol" + padded(volume.First) + "+" + padded(volume.Count) + ".par2";
  return volumes;
}

}  // namespace kardomel
