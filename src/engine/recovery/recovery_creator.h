// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the recovery data of a set of files in PAR2 2.0 format: the index
// NAME.par2 (main, file description, slice checksum and creator packets)
// and the volumes NAME.volAA+BB.par2 (recovery slices, each volume with
// copies of the index's packets). The files' bytes are fed once, as they
// are written or read; recovery slices that do not fit into the memory
// budget are made in further passes that read the files again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/recovery/md5.h"
#include "engine/recovery/par2_packets.h"
#include "engine/recovery/recovery_layout.h"
#include "engine/recovery/slice_combiner.h"

namespace kardomel {

// A file to protect, known before its bytes come: its name (without a
// folder), its length and the MD5 of its first 16 KiB, which make its id.
struct TRecoverySource {
  std::string Name;
  uint64_t Length = 0;
  TMd5Hash Hash16k{};
};

class TRecoveryCreator {
 public:
  // Sources in any order; SliceSize a multiple of 4. Memory bounds the
  // recovery slices held at once.
  TRecoveryCreator(std::vector<TRecoverySource> sources, uint64_t sliceSize,
                   uint32_t recoverySlices, uint64_t memory = kRecoveryMemory);
  ~TRecoveryCreator();

  // The next Size bytes of source File (index into the constructor's
  // list), each file from its start.
  void Feed(size_t file, const void* data, size_t size);
  // True when every source was fed whole and its head is the one given.
  bool Complete() const;

  // Writes the index at IndexPath (NAME.par2) and the volumes beside it,
  // and returns their paths, index first. SourcePaths (in the order of the
  // constructor's list) are read again for the slices that did not fit the
  // memory. Raises EKardomel when a source was not fed whole or changed,
  // EFileError when a file cannot be read or written; files written so far
  // are removed then.
  std::vector<std::string> Write(TEnv& env, const std::string& indexPath,
                                 const std::vector<std::string>& sourcePaths,
                                 const std::string& creator);

  uint64_t SliceSize() const { return sliceSize_; }
  uint32_t RecoverySlices() const { return recoverySlices_; }
  uint64_t InputSlices() const { return inputSlices_; }

 private:
  struct TSourceState;
  class TVolumeWriter;

  void EndSlice(TSourceState& source);
  void AddToBatch(uint32_t sliceIndex, const uint8_t* bytes, size_t size);
  void FlushBatch();
  void StartPass(uint64_t from);
  // Reads the range of this pass from every slice of every source.
  void ReadPass(TEnv& env, const std::vector<std::string>& sourcePaths);
  std::string CriticalPackets(const std::string& creator) const;

  uint64_t sliceSize_;
  uint32_t recoverySlices_;
  uint64_t inputSlices_ = 0;
  uint64_t rangeSize_;  // bytes of each slice one pass makes
  uint64_t passFrom_ = 0;
  uint64_t passSize_ = 0;
  TMd5Hash setId_{};
  std::vector<std::unique_ptr<TSourceState>> sources_;
  std::vector<size_t> mainOrder_;  // source indexes in the main packet's order
  std::unique_ptr<TSliceCombiner> combiner_;
  std::vector<uint8_t> batch_;
  std::vector<uint32_t> batchSlices_;
  size_t batchCapacity_ = 1;
};

// Reads the files at Paths and writes their recovery data beside IndexPath
// with the given redundancy (1-100) and slice size; returns the paths
// written, index first.
std::vector<std::string> CreateRecoveryFiles(TEnv& env, const std::vector<std::string>& paths,
                                             const std::string& indexPath, uint64_t sliceSize,
                                             int percent, const std::string& creator,
                                             uint64_t memory = kRecoveryMemory);

}  // namespace kardomel
