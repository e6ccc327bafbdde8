// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/checksum.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <new>

#include "support/errors.h"

namespace kardomel {

// Start already runs in the constructor, so Update can be called at once.
TEvpDigest::TEvpDigest(const evp_md_st* method, const char* name)
    : context_(EVP_MD_CTX_new()), method_(method), name_(name) {
  // EVP_MD_CTX_new gives no context only when allocation fails, so that failure is reported as
  // bad_alloc.
  if (context_ == nullptr) throw std::bad_alloc();
  Start();
}

TEvpDigest::~TEvpDigest() { EVP_MD_CTX_free(context_); }

void TEvpDigest::Start() {
  if (EVP_DigestInit_ex(context_, method_, nullptr) != 1) Fail();
}

void TEvpDigest::Fail() const {
  throw EKardomel(std::string(name_) + " kann nicht berechnet werden.");
}

void TEvpDigest::Update(const void* data, size_t size) {
  // An empty block never reaches OpenSSL.
  if (size > 0 && EVP_DigestUpdate(context_, data, size) != 1) Fail();
}

unsigned int TEvpDigest::FinishInto(unsigned char* out) {
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_, out, &length) != 1) Fail();
  // Initialising again after the final step lets the same object hash a new stream, as FinishInto
  // promises.
  Start();
  return length;
}

TSha256::TSha256() : TEvpDigest(EVP_sha256(), "SHA-256") {}

std::string TSha256::HexDigest() {
  // EVP_MAX_MD_SIZE has room for any OpenSSL digest; for SHA-256 the length is 32 bytes, giving 64
  // hex digits.
  unsigned char digest[EVP_MAX_MD_SIZE];
  const unsigned int length = FinishInto(digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // The high nibble comes first, so the byte 0xA5 is written as "a5".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

// crc32_z with no data returns zlib's starting CRC, which is also Value() for an empty input.
TCrc32::TCrc32() : value_(static_cast<uint32_t>(crc32_z(0, nullptr, 0))) {}

void TCrc32::Update(const void* data, size_t size) {
  // crc32_z takes a size_t length, so a block needs no splitting into 32-bit pieces.
  value_ = static_cast<uint32_t>(crc32_z(value_, static_cast<const Bytef*>(data), size));
}

std::string Sha256Hex(const std::string& bytes) {
  TSha256 digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.HexDigest();
}

}  // namespace kardomel
