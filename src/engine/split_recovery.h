// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery data of one split: NAME.par2 and the volumes
// NAME.volAA+BB.par2 beside the last part, whose source files are the
// parts as written. The bytes are taken as the parts are copied, so the
// source is read once; only the first 16 KiB of every part are read ahead,
// because a part's place in the set (and so its slices' factors) follows
// from the hash of its head.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/checksum.h"
#include "engine/env.h"

namespace kardomel {

class TRecoveryCreator;

class TSplitRecovery {
 public:
  // For the Size bytes of Source cut into parts of PartSize bytes named
  // after SourceName (film.mkv: film.001, ...), with Percent (1-100) of
  // redundancy. Reads the head of every part from Source and leaves its
  // position at the start. Raises EFileError when the source cannot be read.
  TSplitRecovery(TStream64& source, const std::string& sourceName, int64_t size, int64_t partSize,
                 int percent);
  ~TSplitRecovery();

  // Receives the bytes of part K (counted from 1) as they are copied.
  TDigest& PartDigest(int32_t k);
  // Writes the index and the volumes named from BasePath (NAME.par2 for
  // film.mkv); PartPaths are the parts as written, read again only when
  // the recovery slices did not fit the memory. Returns the files written.
  std::vector<std::string> Write(TEnv& env, const std::string& basePath,
                                 const std::vector<std::string>& partPaths);

 private:
  class TPartFeed;
  std::unique_ptr<TRecoveryCreator> creator_;
  std::vector<std::unique_ptr<TPartFeed>> feeds_;
};

}  // namespace kardomel
