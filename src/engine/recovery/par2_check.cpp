// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/par2_check.h"

#include <algorithm>

#include "engine/checksum.h"
#include "engine/recovery/slice_combiner.h"

namespace kardomel {
namespace {

TPar2FileCheck CheckFile(TEnv& env, const TPar2Set& set, size_t f) {
  const TPar2SetFile& file = set.Files[f];
  TPar2FileCheck check;
  // Every slice starts out as bad; a missing or unreadable file keeps them all bad.
  check.GoodSlices.assign(file.Checks.size(), false);
  const std::string path = set.PathOf(f);
  if (!env.IsRegularFile(path)) {
    check.State = TPar2FileState::Missing;
    return check;
  }
  try {
    std::unique_ptr<TStream64> stream = env.Open(path, TOpenMode::Read);
    // A length that differs from the set's makes the file Damaged even if every slice checks out.
    const bool sameLength = stream->Size() == static_cast<int64_t>(file.File.Length);
    std::vector<uint8_t> slice(set.SliceSize);
    bool all = sameLength;
    for (size_t k = 0; k < file.Checks.size(); ++k) {
      const uint64_t at = k * set.SliceSize;
      // The last slice is shorter: a Length of 10 with a SliceSize of 4 puts slice 2 at offset 8,
      // and it wants 2 bytes.
      const uint64_t want = std::min<uint64_t>(set.SliceSize, file.File.Length - at);
      size_t got = 0;
      while (got < want) {
        const uint32_t n = stream->Read(slice.data() + got, static_cast<uint32_t>(want - got));
        if (n == 0) break;
        got += n;
      }
      // The checks cover a full slice, with the bytes past the data counted as zero.
      std::fill(slice.begin() + static_cast<std::ptrdiff_t>(got), slice.end(), 0);
      TCrc32 crc;
      crc.Update(slice.data(), slice.size());
      check.GoodSlices[k] = got == want && crc.Value() == file.Checks[k].Crc &&
                            Md5Of(slice.data(), slice.size()) == file.Checks[k].Md5;
      all = all && check.GoodSlices[k];
      // A short read means the file ended early, so the remaining slices stay bad.
      if (got < want) break;
    }
    check.State = all ? TPar2FileState::Intact : TPar2FileState::Damaged;
  } catch (const std::exception&) {
    check.State = TPar2FileState::Missing;
    std::fill(check.GoodSlices.begin(), check.GoodSlices.end(), false);
  }
  return check;
}

}  // namespace

bool TPar2SetCheck::Intact() const {
  // Also true for a set with no files.
  return std::all_of(Files.begin(), Files.end(),
                     [](const TPar2FileCheck& f) { return f.State == TPar2FileState::Intact; });
}

TPar2SetCheck CheckPar2Set(TEnv& env, const TPar2Set& set) {
  TPar2SetCheck result;
  result.Files.resize(set.Files.size());
  // Files are checked in parallel, and each task writes only its own entry.
  RunParallel(set.Files.size(), [&](size_t f) { result.Files[f] = CheckFile(env, set, f); });
  // Counts the bad slices over all files, including those of missing files.
  for (const TPar2FileCheck& file : result.Files)
    result.MissingSlices +=
        static_cast<uint64_t>(std::count(file.GoodSlices.begin(), file.GoodSlices.end(), false));
  result.RecoverySlices = set.Recovery.size();
  return result;
}

}  // namespace kardomel
