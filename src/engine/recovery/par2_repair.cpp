// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/par2_repair.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/recovery/gf16.h"
#include "engine/recovery/gf16_matrix.h"
#include "engine/recovery/md5.h"
#include "engine/recovery/slice_combiner.h"
#include "support/errors.h"

namespace kardomel {
namespace {

// The number of inputs AddInBatches reads and combines at a time; its buffer holds this many
// strided inputs.
constexpr size_t kBatch = 16;

// A lost slice: its number across the set and where it lies.
struct TLostSlice {
  // Number is the slice's position across the set, the value InputConstant turns into its
  // coefficient; File and Slice say where to write it.
  uint32_t Number = 0;
  size_t File = 0;
  uint64_t Slice = 0;  // within the file
};

// Runs one rebuild in a fixed order: FindLost, Solve, CreateOutputs, the passes, then
// VerifyOutputs. The lost list, the chosen exponents and the inverse matrix pass from each step to
// the next.
class TRebuild {
 public:
  TRebuild(TEnv& env, const TPar2Set& set, const TPar2SetCheck& check, uint64_t memory)
      : env_(env), set_(set), check_(check), memory_(memory) {}

  std::vector<TPar2Rebuilt> Run();

 private:
  void FindLost();
  void Solve();
  void CreateOutputs();
  void Pass(uint64_t from, size_t size);
  void VerifyOutputs();
  // Reads Size bytes at Offset of the file at Path (zeros past its end).
  void ReadAt(const std::string& path, uint64_t offset, uint8_t* out, size_t size);
  // Adds Count inputs, read by Read, into Combiner in batches.
  void AddInBatches(TSliceCombiner& combiner, size_t count,
                    const std::function<void(size_t, uint8_t*)>& read,
                    const std::function<uint16_t(size_t output, size_t input)>& factorOf);

  TEnv& env_;
  const TPar2Set& set_;
  const TPar2SetCheck& check_;
  uint64_t memory_;
  std::vector<TLostSlice> lost_;
  std::vector<uint32_t> exponents_;
  std::vector<size_t> recovery_;  // into set_.Recovery, one per lost slice
  TGfMatrix inverse_{0};
  // Set by Solve to the inverse of the m-by-m coefficient matrix; Pass multiplies with it.
  std::vector<TPar2Rebuilt> rebuilt_;
  // The temporary outputs by file index, open while the passes write and erased one at a time as
  // VerifyOutputs checks them.
  std::map<size_t, std::unique_ptr<TStream64>> outputs_;
  // One open reader per path, reused by ReadAt across every pass until Run clears them.
  std::map<std::string, std::unique_ptr<TStream64>> readers_;
};

void TRebuild::FindLost() {
  for (size_t f = 0; f < set_.Files.size(); ++f) {
    const std::vector<bool>& good = check_.Files[f].GoodSlices;
    for (uint64_t k = 0; k < good.size(); ++k)
      if (!good[k]) lost_.push_back({set_.Files[f].FirstSlice + static_cast<uint32_t>(k), f, k});
  }
}

void TRebuild::Solve() {
  const size_t m = lost_.size();
  for (size_t k = 0; k < m; ++k) {
    // Takes the first m recovery slices, lowest exponents first since Recovery is sorted
    // ascending; Run has already made sure there are at least m.
    recovery_.push_back(k);
    exponents_.push_back(set_.Recovery[k].Exponent);
  }
  TGfMatrix a(m);
  // Row k is recovery slice k and column j is lost slice j: the entry is the coefficient with
  // which lost slice j enters that recovery slice, its constant raised to the slice's exponent.
  // The inverse turns the lost slices' share of the recovery slices back into the lost slices.
  for (size_t k = 0; k < m; ++k)
    for (size_t j = 0; j < m; ++j)
      a.Set(k, j, GfPow(InputConstant(lost_[j].Number), exponents_[k]));
  if (!a.Invert(inverse_))
    throw EKardomel("Die Wiederherstellungsdaten ergeben für diese Blöcke keine Lösung.");
}

void TRebuild::CreateOutputs() {
  for (size_t f = 0; f < set_.Files.size(); ++f) {
    // Intact files get no output; any other file starts as a copy of its good slices, and Pass
    // fills in the lost ones.
    if (check_.Files[f].State == TPar2FileState::Intact) continue;
    TPar2Rebuilt rebuilt{f, {}};
    outputs_[f] = env_.CreateTempFor(set_.PathOf(f), rebuilt.TempPath);
    rebuilt_.push_back(rebuilt);
    TStream64& out = *outputs_[f];
    const TPar2SetFile& file = set_.Files[f];
    std::vector<uint8_t> slice(set_.SliceSize);
    for (uint64_t k = 0; k < file.Checks.size(); ++k) {
      if (!check_.Files[f].GoodSlices[k]) continue;
      const uint64_t at = k * set_.SliceSize;
      const size_t size =
          static_cast<size_t>(std::min<uint64_t>(set_.SliceSize, file.File.Length - at));
      ReadAt(set_.PathOf(f), at, slice.data(), size);
      out.SetPosition(static_cast<int64_t>(at));
      out.WriteBuffer(slice.data(), static_cast<uint32_t>(size));
    }
  }
}

void TRebuild::ReadAt(const std::string& path, uint64_t offset, uint8_t* out, size_t size) {
  std::unique_ptr<TStream64>& reader = readers_[path];
  // Opened on first use and kept in readers_.
  if (!reader) reader = env_.Open(path, TOpenMode::Read);
  reader->SetPosition(static_cast<int64_t>(offset));
  size_t got = 0;
  while (got < size) {
    const uint32_t n = reader->Read(out + got, static_cast<uint32_t>(size - got));
    if (n == 0) break;
    got += n;
  }
  // Bytes the file lacks, whether past its end or after a short read, read as zero, which matches
  // the zero padding of slices.
  std::fill(out + got, out + size, 0);
}

void TRebuild::AddInBatches(TSliceCombiner& combiner, size_t count,
                            const std::function<void(size_t, uint8_t*)>& read,
                            const std::function<uint16_t(size_t, size_t)>& factorOf) {
  const size_t size = combiner.Length();
  const size_t stride = SkewedStride(size);
  // One buffer serves every batch; the last batch may fill fewer slots.
  std::vector<uint8_t> batch(std::min(count, kBatch) * stride);
  for (size_t first = 0; first < count; first += kBatch) {
    const size_t n = std::min(kBatch, count - first);
    std::vector<const uint8_t*> inputs;
    for (size_t b = 0; b < n; ++b) {
      read(first + b, batch.data() + b * stride);
      inputs.push_back(batch.data() + b * stride);
    }
    // Factors are asked with the input's index across all Count inputs, so the batch-local index
    // is shifted by First.
    combiner.Add(inputs, [&](size_t o, size_t b) { return factorOf(o, first + b); });
  }
}

void TRebuild::Pass(uint64_t from, size_t size) {
  const size_t m = lost_.size();
  // The recovery slices less what the intact slices put into them leave
  // the lost slices' share.
  TSliceCombiner share(m, size);
  // Identity factors copy each recovery slice's range into its own output, which starts the share.
  AddInBatches(
      share, m,
      [&](size_t k, uint8_t* out) {
        const TPar2RecoveryRef& ref = set_.Recovery[recovery_[k]];
        ReadAt(ref.Path, static_cast<uint64_t>(ref.Offset) + from, out, size);
      },
      [&](size_t o, size_t k) -> uint16_t { return o == k ? 1 : 0; });
  // Every good slice of every file adds its term, damaged files' good slices included; in GF(2^16)
  // adding a term is the same as subtracting it, so what is left is the lost slices' part alone.
  std::vector<std::pair<size_t, uint64_t>> intact;  // file, slice
  std::vector<uint16_t> constants;
  for (size_t f = 0; f < set_.Files.size(); ++f)
    for (uint64_t k = 0; k < check_.Files[f].GoodSlices.size(); ++k)
      if (check_.Files[f].GoodSlices[k]) {
        intact.push_back({f, k});
        constants.push_back(InputConstant(set_.Files[f].FirstSlice + static_cast<uint32_t>(k)));
      }
  AddInBatches(
      share, intact.size(),
      [&](size_t i, uint8_t* out) {
        const uint64_t at = intact[i].second * set_.SliceSize + from;
        const uint64_t length = set_.Files[intact[i].first].File.Length;
        const size_t inFile =
            static_cast<size_t>(at < length ? std::min<uint64_t>(size, length - at) : 0);
        ReadAt(set_.PathOf(intact[i].first), at, out, inFile);
        // Any part of the range past the file's end counts as zeros.
        std::fill(out + inFile, out + size, 0);
      },
      [&](size_t o, size_t i) { return GfPow(constants[i], exponents_[o]); });
  TSliceCombiner solved(m, size);
  // Multiplies the share by the inverse: lost slice j is the sum over k of inverse(j,k) times
  // share k.
  AddInBatches(
      solved, m,
      [&](size_t k, uint8_t* out) { std::copy(share.Output(k), share.Output(k) + size, out); },
      [&](size_t j, size_t k) { return inverse_.At(j, k); });
  for (size_t j = 0; j < m; ++j) {
    const uint64_t length = set_.Files[lost_[j].File].File.Length;
    const uint64_t at = lost_[j].Slice * set_.SliceSize + from;
    // Ranges past the lost slice's file end are skipped, and a write is cut at the file's length,
    // so the temp file never grows beyond it.
    if (at >= length) continue;
    TStream64& out = *outputs_.at(lost_[j].File);
    out.SetPosition(static_cast<int64_t>(at));
    out.WriteBuffer(solved.Output(j), static_cast<uint32_t>(std::min<uint64_t>(size, length - at)));
  }
}

void TRebuild::VerifyOutputs() {
  for (const TPar2Rebuilt& rebuilt : rebuilt_) {
    // Flushes and closes the output before reopening it for reading.
    outputs_.at(rebuilt.File)->Flush();
    outputs_.erase(rebuilt.File);
    std::unique_ptr<TStream64> in = env_.Open(rebuilt.TempPath, TOpenMode::Read);
    TMd5 md5;
    std::vector<uint8_t> buffer(kCopyBufferSize);
    while (uint32_t got = in->Read(buffer.data(), kCopyBufferSize)) md5.Update(buffer.data(), got);
    const TPar2File& file = set_.Files[rebuilt.File].File;
    // Both the whole-file MD5 and the length must match the description.
    if (md5.Final() != file.Hash || in->Size() != static_cast<int64_t>(file.Length))
      throw EKardomel("Die Datei " + file.Name +
                      " konnte aus den Wiederherstellungsdaten nicht fehlerfrei wiederhergestellt "
                      "werden.");
  }
}

std::vector<TPar2Rebuilt> TRebuild::Run() {
  try {
    FindLost();
    // With more lost slices than recovery slices the equations cannot be solved.
    if (lost_.size() > set_.Recovery.size())
      throw EKardomel("Es fehlen mehr Blöcke, als Wiederherstellungsblöcke vorhanden sind.");
    // With nothing lost, Solve and the passes are skipped, and damaged files are only copied from
    // their good slices and verified.
    if (!lost_.empty()) Solve();
    CreateOutputs();
    // Two sets of buffers per lost slice: its share and its solution.
    const uint64_t perSlice =
        std::max<uint64_t>(8192, memory_ / (2 * std::max<size_t>(1, lost_.size())));
    // E.g. 64 MiB of memory and 4 lost slices give perSlice 8 MiB, so a 16 MiB slice is rebuilt in
    // two passes of 8 MiB; the range is a multiple of 8192 and never below it.
    const uint64_t range = std::min<uint64_t>(set_.SliceSize, perSlice / 8192 * 8192);
    for (uint64_t from = 0; !lost_.empty() && from < set_.SliceSize; from += range)
      Pass(from, static_cast<size_t>(std::min(range, set_.SliceSize - from)));
    // The read handles are closed before the outputs are verified.
    readers_.clear();
    VerifyOutputs();
  } catch (...) {
    // The streams are closed before their temp files are deleted, then the error goes on to the
    // caller.
    outputs_.clear();
    readers_.clear();
    for (const TPar2Rebuilt& rebuilt : rebuilt_) env_.DeleteEntry(rebuilt.TempPath);
    throw;
  }
  return rebuilt_;
}

}  // namespace

std::vector<TPar2Rebuilt> RebuildPar2Files(TEnv& env, const TPar2Set& set,
                                           const TPar2SetCheck& check, uint64_t memory) {
  return TRebuild(env, set, check, memory).Run();
}

}  // namespace kardomel
