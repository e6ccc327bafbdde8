// SPDX-License-Identifier: GPL-3.0-or-later
// MD5, the hash PAR2 names files, slices and packets by (OpenSSL).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/checksum.h"

namespace kardomel {

using TMd5Hash = std::array<uint8_t, 16>;

class TMd5 : public TEvpDigest {
 public:
  TMd5();
  // The hash of the bytes given so far; ends the digest (a further Update
  // starts a new one).
  TMd5Hash Final();
};

TMd5Hash Md5Of(const void* data, size_t size);
inline TMd5Hash Md5Of(const std::string& bytes) { return Md5Of(bytes.data(), bytes.size()); }

}  // namespace kardomel
