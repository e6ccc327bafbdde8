// SPDX-License-Identifier: GPL-3.0-or-later
// The join's checksums: each part against its line in NAME.sha256 while it
// is copied, and the whole file against NAME.sha256 and NAME.crc once the
// last part is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/checksum.h"
#include "engine/set_check.h"
#include "engine/stream64.h"

namespace kardomel {

class TJoinDigests {
 public:
  // Sums lives as long as this.
  explicit TJoinDigests(const TSetChecksums& sums) : sums_(sums) {}

  // Copies part P (at PartPath) into Dest, checking it on the way. Returns
  // the bytes copied; Fault names the part when its checksum does not fit.
  int64_t CopyPart(TStream64& dest, TStream64& part, int64_t p, const std::string& partPath,
                   TCopyObserver* observer, std::optional<TSetFault>& fault);

  // The whole file of Size bytes, named Name, against the checksum files;
  // nullopt when it fits.
  std::optional<TSetFault> CheckWhole(const std::string& name, int64_t size);

 private:
  const TSetChecksums& sums_;
  TSha256 wholeSha_;
  TCrc32 wholeCrc_;
};

}  // namespace kardomel
