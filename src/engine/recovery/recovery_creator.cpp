// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/recovery_creator.h"

#include <algorithm>
#include <cstring>

#include "engine/checksum.h"
#include "engine/recovery/gf16.h"
#include "support/errors.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// Batches of input slices go through the combiner together, so that an
// output chunk stays in the cache for all of them; at most this many bytes.
constexpr uint64_t kBatchMemory = 64ull << 20;
// A batch holds at most this many slices, even when kBatchMemory would allow more.
constexpr size_t kMaxBatch = 16;

uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

uint32_t ToCount(size_t n) { return static_cast<uint32_t>(n); }

}  // namespace

// One protected file as it is fed: running MD5s of the whole file and of its first 16 KiB, the
// slice being filled and the checksums of finished slices; Fed counts the bytes accepted so far
// against the declared Length.
struct TRecoveryCreator::TSourceState {
  TRecoverySource Source;
  TMd5Hash Id{};
  uint32_t FirstSlice = 0;  // its first slice's number across the set
  uint64_t Fed = 0;
  TMd5 Whole;
  TMd5 Head;
  // Allocated on the first Feed and released when the file ends.
  std::vector<uint8_t> Slice;
  size_t Filled = 0;
  std::vector<TPar2SliceCheck> Checks;
  TMd5Hash WholeHash{};
  TMd5Hash HeadHash{};
};

// The volume files, written range by range as the passes make the data;
// each recovery slice's packet hash grows with its ranges and goes into
// its header at the end.
class TRecoveryCreator::TVolumeWriter {
 public:
  // Opens every volume for writing and starts one MD5 per exponent; hashes_ is indexed by
  // exponent, so the volumes' exponents must run from 0 with no gaps.
  TVolumeWriter(TEnv& env, const std::vector<TRecoveryVolume>& volumes, const TMd5Hash& setId,
                uint64_t sliceSize)
      : volumes_(volumes), setId_(setId), sliceSize_(sliceSize) {
    for (const TRecoveryVolume& volume : volumes) {
      streams_.push_back(env.Open(volume.Path, TOpenMode::Write));
      written.push_back(volume.Path);
      for (uint32_t e = volume.First; e < volume.First + volume.Count; ++e) {
        hashes_.push_back(std::make_unique<TMd5>());
        const std::string head = RecoveryPacketHead(setId, e, nullptr, 0);
        // Hashes from the set id onward, the part a packet hash covers; the slice data follow
        // through WriteRange.
        hashes_.back()->Update(head.data() + 32, head.size() - 32);
      }
    }
  }

  // Bytes From .. From+Size of the recovery slice with exponent E.
  void WriteRange(uint32_t e, uint64_t from, const uint8_t* data, size_t size) {
    const auto [volume, index] = Locate(e);
    // The hash takes ranges in call order, so each slice's ranges must come in ascending From, as
    // the passes in Write supply them.
    hashes_[e]->Update(data, size);
    TStream64& stream = *streams_[volume];
    // A volume's packets lie back to back: packet Index starts at Index times PacketSize, and its
    // data start 68 bytes later. E.g. a 1 MiB slice gives PacketSize 1048644, so packet 2 at From
    // 0 is written at 2097356.
    stream.SetPosition(static_cast<int64_t>(index * PacketSize() + kPar2HeaderSize + 4 + from));
    stream.WriteBuffer(data, static_cast<uint32_t>(size));
  }

  // The headers, and the index's packets after the slices of every volume.
  void Finish(const std::string& critical) {
    for (size_t v = 0; v < volumes_.size(); ++v) {
      TStream64& stream = *streams_[v];
      for (uint32_t i = 0; i < volumes_[v].Count; ++i) {
        const uint32_t e = volumes_[v].First + i;
        std::string head = RecoveryPacketHead(setId_, e, nullptr, 0);
        // The header was built with no data, so its length field becomes the full packet size and
        // its hash field the finished hash.
        for (int b = 0; b < 8; ++b) head[8 + b] = static_cast<char>(PacketSize() >> (8 * b));
        const TMd5Hash hash = hashes_[e]->Final();
        std::memcpy(head.data() + 16, hash.data(), hash.size());
        stream.SetPosition(static_cast<int64_t>(i * PacketSize()));
        stream.WriteBuffer(head.data(), static_cast<uint32_t>(head.size()));
      }
      stream.SetPosition(static_cast<int64_t>(volumes_[v].Count * PacketSize()));
      // The critical packets follow the last slice packet of each volume.
      stream.WriteBuffer(critical.data(), static_cast<uint32_t>(critical.size()));
      stream.Flush();
    }
    streams_.clear();
  }

  // The paths opened so far, which Write deletes on failure.
  std::vector<std::string> written;

 private:
  uint64_t PacketSize() const { return kPar2HeaderSize + 4 + sliceSize_; }
  // Linear search for the volume holding E; throws when none does.
  std::pair<size_t, uint32_t> Locate(uint32_t e) const {
    for (size_t v = 0; v < volumes_.size(); ++v)
      if (e < volumes_[v].First + volumes_[v].Count) return {v, e - volumes_[v].First};
    throw EKardomel("Wiederherstellungsblock außerhalb der Bände.");
  }

  std::vector<TRecoveryVolume> volumes_;
  TMd5Hash setId_;
  uint64_t sliceSize_;
  std::vector<std::unique_ptr<TStream64>> streams_;
  std::vector<std::unique_ptr<TMd5>> hashes_;
};

TRecoveryCreator::TRecoveryCreator(std::vector<TRecoverySource> sources, uint64_t sliceSize,
                                   uint32_t recoverySlices, uint64_t memory)
    : sliceSize_(sliceSize), recoverySlices_(recoverySlices) {
  std::vector<TMd5Hash> ids;
  for (TRecoverySource& source : sources) {
    auto state = std::make_unique<TSourceState>();
    // The id depends only on the name, length and head hash given in Source, before any data are
    // fed.
    state->Id = Par2FileId(source.Hash16k, source.Length, source.Name);
    state->Source = std::move(source);
    ids.push_back(state->Id);
    // An empty file is never fed, so its hashes are finished here and Complete can accept it.
    if (state->Source.Length == 0) {
      state->WholeHash = state->Whole.Final();
      state->HeadHash = state->Head.Final();
    }
    sources_.push_back(std::move(state));
  }
  // The set id is the MD5 of the main packet body, the rule MainSetIdOf checks.
  setId_ = Md5Of(MainPacketBody(sliceSize_, ids));
  for (size_t i = 0; i < sources_.size(); ++i) mainOrder_.push_back(i);
  // Slices are numbered in ascending id order, the order of ids in the main packet, which is how
  // Describe numbers them when reading; stable_sort keeps equal ids in input order.
  std::stable_sort(mainOrder_.begin(), mainOrder_.end(),
                   [&](size_t a, size_t b) { return sources_[a]->Id < sources_[b]->Id; });
  for (size_t i : mainOrder_) {
    sources_[i]->FirstSlice = static_cast<uint32_t>(inputSlices_);
    inputSlices_ += CeilDiv(sources_[i]->Source.Length, sliceSize_);
  }
  if (inputSlices_ > kMaxInputSlices)
    throw EKardomel("Zu viele Blöcke für Wiederherstellungsdaten.");
  // A range of whole cache chunks, as much of every recovery slice as the
  // memory holds.
  const uint64_t perSlice =
      std::max<uint64_t>(8192, memory / std::max<uint32_t>(1, recoverySlices));
  // E.g. 512 MiB of memory and 100 recovery slices give perSlice 5368709 bytes, rounded down to
  // 5365760, and never more than the slice size.
  rangeSize_ = std::min(sliceSize_, perSlice / 8192 * 8192);
  // Pass zero is combined while Feed runs, so its combiner must exist before the first Feed.
  StartPass(0);
}

TRecoveryCreator::~TRecoveryCreator() = default;

void TRecoveryCreator::StartPass(uint64_t from) {
  passFrom_ = from;
  passSize_ = std::min(rangeSize_, sliceSize_ - from);
  combiner_ = std::make_unique<TSliceCombiner>(recoverySlices_, passSize_);
  // E.g. a 1 MiB pass allows 64 slices, capped to 16; a 32 MiB pass allows 2; above 64 MiB the
  // batch stays at 1.
  batchCapacity_ =
      static_cast<size_t>(std::clamp<uint64_t>(kBatchMemory / passSize_, 1, kMaxBatch));
  batch_.assign(batchCapacity_ * SkewedStride(passSize_), 0);
  batchSlices_.clear();
}

void TRecoveryCreator::Feed(size_t file, const void* data, size_t size) {
  TSourceState& source = *sources_.at(file);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Bytes past the declared length are dropped, so a file that grew only contributes what was
  // measured.
  size = static_cast<size_t>(std::min<uint64_t>(size, source.Source.Length - source.Fed));
  source.Whole.Update(bytes, size);
  // Head gets only the bytes that still fall within the first 16 KiB.
  if (source.Fed < kPar2HeadBytes)
    source.Head.Update(bytes,
                       static_cast<size_t>(std::min<uint64_t>(size, kPar2HeadBytes - source.Fed)));
  source.Fed += size;
  if (source.Slice.empty()) source.Slice.assign(sliceSize_, 0);
  while (size > 0) {
    const size_t take = std::min<size_t>(size, sliceSize_ - source.Filled);
    std::memcpy(source.Slice.data() + source.Filled, bytes, take);
    source.Filled += take;
    bytes += take;
    size -= take;
    if (source.Filled == sliceSize_) EndSlice(source);
  }
  // At the declared end, a partial last slice is finished and the hashes are finalized.
  if (source.Fed == source.Source.Length) {
    if (source.Filled > 0) EndSlice(source);
    source.WholeHash = source.Whole.Final();
    source.HeadHash = source.Head.Final();
    source.Slice = {};
  }
}

void TRecoveryCreator::EndSlice(TSourceState& source) {
  // A short last slice is zero-padded, and its checksums cover the full slice size.
  std::fill(source.Slice.begin() + static_cast<std::ptrdiff_t>(source.Filled), source.Slice.end(),
            0);
  TPar2SliceCheck check;
  check.Md5 = Md5Of(source.Slice.data(), source.Slice.size());
  TCrc32 crc;
  crc.Update(source.Slice.data(), source.Slice.size());
  check.Crc = crc.Value();
  // The slice's number across the set; e.g. FirstSlice 5 with two slices already done gives 7.
  const uint32_t index = source.FirstSlice + ToCount(source.Checks.size());
  source.Checks.push_back(check);
  // Only the current pass's range goes to the combiner; while Feed runs that is pass zero.
  AddToBatch(index, source.Slice.data() + passFrom_, passSize_);
  source.Filled = 0;
}

void TRecoveryCreator::AddToBatch(uint32_t sliceIndex, const uint8_t* bytes, size_t size) {
  uint8_t* slot = batch_.data() + batchSlices_.size() * SkewedStride(passSize_);
  std::memcpy(slot, bytes, size);
  // A range shorter than the pass is padded with zeros.
  std::memset(slot + size, 0, passSize_ - size);
  batchSlices_.push_back(sliceIndex);
  // A full batch is combined at once, which frees its slots.
  if (batchSlices_.size() == batchCapacity_) FlushBatch();
}

void TRecoveryCreator::FlushBatch() {
  if (batchSlices_.empty()) return;
  std::vector<const uint8_t*> inputs;
  std::vector<uint16_t> constants;
  for (size_t b = 0; b < batchSlices_.size(); ++b) {
    inputs.push_back(batch_.data() + b * SkewedStride(passSize_));
    constants.push_back(InputConstant(batchSlices_[b]));
  }
  // Recovery slice o gets each input's constant raised to o, so the output index is the exponent,
  // as TVolumeWriter assumes.
  combiner_->Add(inputs, [&](size_t o, size_t b) { return GfPow(constants[b], ToCount(o)); });
  batchSlices_.clear();
}

bool TRecoveryCreator::Complete() const {
  // False when a file fed fewer bytes than its length, or when its first 16 KiB hash differently
  // from the value given at construction; either means the file changed after it was measured.
  for (const auto& source : sources_)
    if (source->Fed != source->Source.Length || source->HeadHash != source->Source.Hash16k)
      return false;
  return true;
}

void TRecoveryCreator::ReadPass(TEnv& env, const std::vector<std::string>& sourcePaths) {
  std::vector<uint8_t> range(passSize_);
  // For later passes each file is reopened and each of its slices read at the pass offset; the sum
  // does not depend on the order the slices come in.
  for (size_t i : mainOrder_) {
    const TSourceState& source = *sources_[i];
    std::unique_ptr<TStream64> stream = env.Open(sourcePaths.at(i), TOpenMode::Read);
    for (uint32_t k = 0; k < source.Checks.size(); ++k) {
      const uint64_t at = k * sliceSize_ + passFrom_;
      // Ranges past the file's end read as zeros, as EndSlice padded them.
      const uint64_t available = at < source.Source.Length ? source.Source.Length - at : 0;
      const size_t size = static_cast<size_t>(std::min<uint64_t>(passSize_, available));
      std::fill(range.begin(), range.end(), 0);
      if (size > 0) {
        stream->SetPosition(static_cast<int64_t>(at));
        stream->ReadBuffer(range.data(), static_cast<uint32_t>(size));
      }
      AddToBatch(source.FirstSlice + k, range.data(), passSize_);
    }
  }
}

std::string TRecoveryCreator::CriticalPackets(const std::string& creator) const {
  std::vector<TMd5Hash> ids;
  // MainPacketBody sorts the ids itself; descriptions and checksums follow in mainOrder_, the same
  // order.
  for (const auto& source : sources_) ids.push_back(source->Id);
  std::string packets = Par2Packet(setId_, kPar2Main, MainPacketBody(sliceSize_, ids));
  for (size_t i : mainOrder_) {
    const TSourceState& source = *sources_[i];
    TPar2File file{source.Id, source.WholeHash, source.HeadHash, source.Source.Length,
                   source.Source.Name};
    packets += FileDescPacket(setId_, file);
    packets += SliceChecksumPacket(setId_, source.Id, source.Checks);
  }
  return packets + CreatorPacket(setId_, creator);
}

std::vector<std::string> TRecoveryCreator::Write(TEnv& env, const std::string& indexPath,
                                                 const std::vector<std::string>& sourcePaths,
                                                 const std::string& creator) {
  if (!Complete())
    throw EKardomel(
        "Die Wiederherstellungsdaten konnten nicht berechnet werden: die Teildateien "
        "haben sich während des Schreibens geändert.");
  // Combines the batch left over from the last Feed.
  FlushBatch();
  uint64_t longest = 0;
  for (const auto& source : sources_) longest = std::max(longest, source->Source.Length);
  // The slice count of the longest file, at least 1, goes to VolumeLayout with the number of
  // recovery slices.
  const auto volumes =
      VolumeLayout(indexPath, recoverySlices_,
                   static_cast<uint32_t>(std::max<uint64_t>(1, CeilDiv(longest, sliceSize_))));
  const std::string critical = CriticalPackets(creator);
  std::vector<std::string> written;
  try {
    // The index holds only the critical packets and is written first, so the cleanup below covers
    // it.
    WriteStringToFile(env, indexPath, critical);
    written.push_back(indexPath);
    TVolumeWriter writer(env, volumes, setId_, sliceSize_);
    written.insert(written.end(), writer.written.begin(), writer.written.end());
    // Each round writes the current pass's range of every recovery slice, then starts the next
    // range and rebuilds it by reading the sources again; it stops once a range reaches the slice
    // size.
    for (;;) {
      for (uint32_t e = 0; e < recoverySlices_; ++e)
        writer.WriteRange(e, passFrom_, combiner_->Output(e), passSize_);
      if (passFrom_ + passSize_ >= sliceSize_) break;
      StartPass(passFrom_ + passSize_);
      ReadPass(env, sourcePaths);
      FlushBatch();
    }
    writer.Finish(critical);
  } catch (...) {
    // Every file written so far is deleted before the error goes on to the caller.
    for (const std::string& path : written) env.DeleteEntry(path);
    throw;
  }
  return written;
}

std::vector<std::string> CreateRecoveryFiles(TEnv& env, const std::vector<std::string>& paths,
                                             const std::string& indexPath, uint64_t sliceSize,
                                             int percent, const std::string& creator,
                                             uint64_t memory) {
  std::vector<TRecoverySource> sources;
  std::vector<uint64_t> lengths;
  for (const std::string& path : paths) {
    std::unique_ptr<TStream64> stream = env.Open(path, TOpenMode::Read);
    TRecoverySource source;
    source.Name = ExtractFileName(path);
    source.Length = static_cast<uint64_t>(stream->Size());
    // The head hash comes from a separate read before any feeding, and Complete compares it with
    // the head that Feed sees.
    std::string head(static_cast<size_t>(std::min<uint64_t>(source.Length, kPar2HeadBytes)), '\0');
    stream->ReadBuffer(head.data(), static_cast<uint32_t>(head.size()));
    source.Hash16k = Md5Of(head);
    lengths.push_back(source.Length);
    sources.push_back(source);
  }
  TRecoveryCreator creatorRun(sources, sliceSize,
                              RecoverySliceCount(CountSlices(lengths, sliceSize), percent), memory);
  std::vector<uint8_t> buffer(kCopyBufferSize);
  for (size_t i = 0; i < paths.size(); ++i) {
    std::unique_ptr<TStream64> stream = env.Open(paths[i], TOpenMode::Read);
    // Files are fed whole in path order; index i names the same file for Feed and for sourcePaths
    // in Write.
    while (uint32_t got = stream->Read(buffer.data(), kCopyBufferSize))
      creatorRun.Feed(i, buffer.data(), got);
  }
  return creatorRun.Write(env, indexPath, paths, creator);
}

}  // namespace kardomel
