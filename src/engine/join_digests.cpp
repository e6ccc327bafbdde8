// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_digests.h"

#include <vector>

#include "engine/checksum_copy.h"
#include "support/path_names.h"

namespace kardomel {

int64_t TJoinDigests::CopyPart(TStream64& dest, TStream64& part, int64_t p,
                               const std::string& partPath, TCopyObserver* observer,
                               std::optional<TSetFault>& fault) {
  const size_t index = static_cast<size_t>(p - 1);
  const std::string listed = index < sums_.PartHex.size() ? sums_.PartHex[index] : "";
  // The whole file is checked even when every part is listed: a list that
  // ends early would otherwise let a truncated file pass.
  const bool whole = !sums_.WholeHex.empty() || sums_.Crc.has_value();
  // Without a checksum to compute the kernel copies the part on its own.
  if (listed.empty() && !whole) return dest.CopyFrom(part, 0, observer);
  TSha256 partSha;
  std::vector<TDigest*> digests;
  if (!listed.empty()) digests.push_back(&partSha);
  if (whole && !sums_.WholeHex.empty()) digests.push_back(&wholeSha_);
  if (whole && sums_.Crc) digests.push_back(&wholeCrc_);
  part.SetPosition(0);
  const int64_t copied = CopyDigesting(dest, part, part.Size(), digests, observer);
  if (!listed.empty() && partSha.HexDigest() != listed)
    fault = DamagedPart(ExtractFileName(partPath), "Ihre SHA-256-Prüfsumme stimmt nicht mit " +
                                                       sums_.Sha256Name + " überein.");
  return copied;
}

std::optional<TSetFault> TJoinDigests::CheckWhole(const std::string& name, int64_t size) {
  auto damaged = [&](const std::string& file) {
    return TSetFault{"Datei " + name + " ist beschädigt.",
                     "Die zusammengesetzte Datei stimmt nicht mit " + file +
                         " überein; welche Teildatei beschädigt ist, lässt sich daraus nicht "
                         "sagen.\r" +
                         kNothingJoined};
  };
  if (!sums_.WholeHex.empty() && wholeSha_.HexDigest() != sums_.WholeHex)
    return damaged(sums_.Sha256Name);
  if (sums_.Crc && (wholeCrc_.Value() != sums_.Crc->Crc || size != sums_.Crc->Size))
    return damaged(sums_.CrcName);
  return std::nullopt;
}

}  // namespace kardomel
