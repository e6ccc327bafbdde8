// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/md5.h"

#include <openssl/evp.h>

#include <algorithm>

#include "support/errors.h"

namespace kardomel {

TMd5::TMd5() : TEvpDigest(EVP_md5(), "MD5") {}

TMd5Hash TMd5::Final() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  // FinishInto gives the number of digest bytes written; anything other than 16 raises an error
  // instead of being copied.
  const unsigned int length = FinishInto(digest);
  TMd5Hash hash{};
  if (length != hash.size()) throw EKardomel("MD5 kann nicht berechnet werden.");
  std::copy(digest, digest + length, hash.begin());
  return hash;
}

TMd5Hash Md5Of(const void* data, size_t size) {
  TMd5 md5;
  md5.Update(data, size);
  return md5.Final();
}

}  // namespace kardomel
