// SPDX-License-Identifier: GPL-3.0-or-later
// The two checksums a set can carry: SHA-256 of every part and of the whole
// file (OpenSSL, which uses the processor's SHA instructions), and the CRC-32
// of the whole file that other file managers check (zlib).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct evp_md_ctx_st;
struct evp_md_st;

namespace kardomel {

// Receives the bytes of a copy as they pass, so that they are read once.
class TDigest {
 public:
  virtual ~TDigest() = default;
  virtual void Update(const void* data, size_t size) = 0;
};

// A hash of OpenSSL's; Name says which in the error when it fails.
class TEvpDigest : public TDigest {
 public:
  TEvpDigest(const evp_md_st* method, const char* name);
  ~TEvpDigest() override;
  TEvpDigest(const TEvpDigest&) = delete;
  TEvpDigest& operator=(const TEvpDigest&) = delete;

  void Update(const void* data, size_t size) override;

 protected:
  // Writes the hash of the bytes given so far to Out (room for the largest
  // hash) and returns its length; a further Update starts a new digest.
  unsigned int FinishInto(unsigned char* out);

 private:
  void Start();
  [[noreturn]] void Fail() const;

  evp_md_ctx_st* context_;
  const evp_md_st* method_;
  const char* name_;
};

class TSha256 : public TEvpDigest {
 public:
  TSha256();
  // The 64 lower-case hexadecimal digits of the bytes given so far; ends
  // the digest (a further Update starts a new one).
  std::string HexDigest();
};

class TCrc32 : public TDigest {
 public:
  TCrc32();
  void Update(const void* data, size_t size) override;
  uint32_t Value() const { return value_; }

 private:
  uint32_t value_;
};

// The SHA-256 of Bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);

}  // namespace kardomel
