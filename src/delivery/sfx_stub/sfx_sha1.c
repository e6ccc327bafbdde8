// SPDX-License-Identifier: GPL-3.0-or-later
#include "sfx_sha1.h"

#include <string.h>

// Callers use only 1, 5 and 30, so the right shift by 32-n never reaches 32.
static uint32_t Rotl(uint32_t x, int n) { return x << n | x >> (32 - n); }

// Reads the 64-byte block as 16 big-endian words, expands them to 80, runs 80 rounds and adds the
// result into State.
static void Transform(SfxSha1* sha, const unsigned char* block) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 |
           (uint32_t)block[4 * i + 2] << 8 | block[4 * i + 3];
  for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = sha->State[0], b = sha->State[1], c = sha->State[2], d = sha->State[3],
           e = sha->State[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    // Choice for rounds 0 to 19, parity for 20 to 39, majority for 40 to 59, parity for 60 to 79,
    // each with its own constant.
    if (i < 20)
      f = (b & c) | (~b & d), k = 0x5A827999u;
    else if (i < 40)
      f = b ^ c ^ d, k = 0x6ED9EBA1u;
    else if (i < 60)
      f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
    else
      f = b ^ c ^ d, k = 0xCA62C1D6u;
    uint32_t t = Rotl(a, 5) + f + e + k + w[i];
    e = d, d = c, c = Rotl(b, 30), b = a, a = t;
  }
  sha->State[0] += a, sha->State[1] += b, sha->State[2] += c, sha->State[3] += d;
  sha->State[4] += e;
}

void SfxSha1Init(SfxSha1* sha) {
  static const uint32_t initial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                      0xC3D2E1F0u};
  memcpy(sha->State, initial, sizeof initial);
  sha->Length = 0;
}

void SfxSha1Update(SfxSha1* sha, const unsigned char* data, size_t size) {
  // Bytes left in Block by earlier calls; Length counts every byte ever passed.
  size_t used = (size_t)(sha->Length % 64);
  sha->Length += size;
  while (size > 0) {
    // Fills Block up to 64 bytes. For example, with 60 buffered and 10 new bytes, 4 complete the
    // block, it is transformed, and 6 remain.
    size_t take = 64 - used < size ? 64 - used : size;
    memcpy(sha->Block + used, data, take);
    used += take, data += take, size -= take;
    if (used == 64) {
      Transform(sha, sha->Block);
      used = 0;
    }
  }
}

void SfxSha1Final(SfxSha1* sha, unsigned char digest[SFX_SHA1_SIZE]) {
  // Taken before the padding is hashed, because SfxSha1Update adds the padding to Length too.
  const uint64_t bits = sha->Length * 8;
  unsigned char pad[72] = {0x80};
  size_t used = (size_t)(sha->Length % 64);
  // Pads so that the data ends 8 bytes short of a 64-byte boundary, then adds the bit length. With
  // 10 bytes used, padSize is 46 (10+46+8=64); with 60 used, it is 60, which ends a second block.
  // The largest case, 56 used, needs 64+8, hence 72 bytes.
  size_t padSize = (used < 56 ? 56 : 120) - used;
  for (int i = 0; i < 8; ++i) pad[padSize + i] = (unsigned char)(bits >> (56 - 8 * i));
  SfxSha1Update(sha, pad, padSize + 8);
  for (int i = 0; i < 20; ++i) digest[i] = (unsigned char)(sha->State[i / 4] >> (24 - 8 * (i % 4)));
}

// A key longer than 64 bytes is first hashed to 20. Inner and Outer are preloaded with the key
// pads, so a copy of an initialised SfxHmac can be reused for another message.
void SfxHmacInit(SfxHmac* hmac, const unsigned char* key, size_t keySize) {
  unsigned char block[64] = {0};
  if (keySize > 64) {
    SfxSha1 hashed;
    SfxSha1Init(&hashed);
    SfxSha1Update(&hashed, key, keySize);
    SfxSha1Final(&hashed, block);
  } else {
    memcpy(block, key, keySize);
  }
  unsigned char pad[64];
  for (int i = 0; i < 64; ++i) pad[i] = block[i] ^ 0x36;
  SfxSha1Init(&hmac->Inner);
  SfxSha1Update(&hmac->Inner, pad, 64);
  for (int i = 0; i < 64; ++i) pad[i] = block[i] ^ 0x5C;
  SfxSha1Init(&hmac->Outer);
  SfxSha1Update(&hmac->Outer, pad, 64);
}

void SfxHmacUpdate(SfxHmac* hmac, const unsigned char* data, size_t size) {
  SfxSha1Update(&hmac->Inner, data, size);
}

// The outer hash covers the inner digest, so Final may be called only once per initialisation.
void SfxHmacFinal(SfxHmac* hmac, unsigned char mac[SFX_SHA1_SIZE]) {
  unsigned char inner[SFX_SHA1_SIZE];
  SfxSha1Final(&hmac->Inner, inner);
  SfxSha1Update(&hmac->Outer, inner, sizeof inner);
  SfxSha1Final(&hmac->Outer, mac);
}

void SfxPbkdf2(const unsigned char* password, size_t passwordSize, const unsigned char* salt,
               size_t saltSize, uint32_t rounds, unsigned char* out, size_t size) {
  // The key pads are hashed once here and the state is copied for each HMAC, instead of being
  // rehashed rounds times per block.
  SfxHmac keyed;
  SfxHmacInit(&keyed, password, passwordSize);
  // Each 20-byte block i starts as HMAC(salt followed by big-endian i), then XORs in rounds-1
  // chained HMACs. For example, a size of 50 takes blocks 1 to 3 and 20+20+10 bytes.
  for (uint32_t block = 1; size > 0; ++block) {
    const unsigned char index[4] = {(unsigned char)(block >> 24), (unsigned char)(block >> 16),
                                    (unsigned char)(block >> 8), (unsigned char)block};
    unsigned char u[SFX_SHA1_SIZE], t[SFX_SHA1_SIZE];
    SfxHmac hmac = keyed;
    SfxHmacUpdate(&hmac, salt, saltSize);
    SfxHmacUpdate(&hmac, index, 4);
    SfxHmacFinal(&hmac, u);
    memcpy(t, u, sizeof t);
    // A rounds value of 0 or 1 leaves just the first HMAC.
    for (uint32_t r = 1; r < rounds; ++r) {
      hmac = keyed;
      SfxHmacUpdate(&hmac, u, sizeof u);
      SfxHmacFinal(&hmac, u);
      for (int i = 0; i < SFX_SHA1_SIZE; ++i) t[i] ^= u[i];
    }
    size_t take = size < SFX_SHA1_SIZE ? size : SFX_SHA1_SIZE;
    memcpy(out, t, take);
    out += take, size -= take;
  }
}
