// SPDX-License-Identifier: GPL-3.0-or-later
#include "sfx_winzip_aes.h"

#include <string.h>

// 32-byte keys for AES-256 and for the HMAC, derived with 1000 PBKDF2 rounds.
#define KEY_SIZE 32
#define ROUNDS 1000

int SfxWinZipAesInit(SfxWinZipAes* aes, const char* password, const unsigned char* salt,
                     const unsigned char* verifier) {
  // The derived bytes in order: the AES key, the HMAC key, then the verifier that is compared with
  // the stored one.
  unsigned char keys[2 * KEY_SIZE + SFX_AES_VERIFIER_SIZE];
  SfxPbkdf2((const unsigned char*)password, strlen(password), salt, SFX_AES_SALT_SIZE, ROUNDS, keys,
            sizeof keys);
  SfxAes256Init(&aes->Aes, keys);
  SfxHmacInit(&aes->Hmac, keys + KEY_SIZE, KEY_SIZE);
  memset(aes->Counter, 0, sizeof aes->Counter);
  // Marks the keystream as used up, so the first byte decrypted generates a block.
  aes->Used = sizeof aes->Stream;
  // The state is set up either way; the caller decides what a mismatch means. The key material is
  // wiped before returning.
  const int right = memcmp(keys + 2 * KEY_SIZE, verifier, SFX_AES_VERIFIER_SIZE) == 0;
  memset(keys, 0, sizeof keys);
  return right;
}

void SfxWinZipAesDecrypt(SfxWinZipAes* aes, unsigned char* data, size_t size) {
  // The HMAC covers the ciphertext, so it has to be fed before the data is decrypted in place.
  SfxHmacUpdate(&aes->Hmac, data, size);
  for (size_t i = 0; i < size; ++i) {
    if (aes->Used == sizeof aes->Stream) {
      // Increments the counter as a little-endian number before each block, carrying into the next
      // byte when one wraps to 0; the first block therefore uses counter 1.
      for (size_t k = 0; k < sizeof aes->Counter && ++aes->Counter[k] == 0; ++k) {
      }
      SfxAes256Encrypt(&aes->Aes, aes->Counter, aes->Stream);
      aes->Used = 0;
    }
    // Used carries over between calls, so how the data is split into chunks does not change the
    // output.
    data[i] ^= aes->Stream[aes->Used++];
  }
}

// Compares only the first SFX_AES_CODE_SIZE bytes of the 20-byte HMAC. This consumes the HMAC
// state, so it is called once, after all of the data.
int SfxWinZipAesAuthentic(SfxWinZipAes* aes, const unsigned char* code) {
  unsigned char mac[SFX_SHA1_SIZE];
  SfxHmacFinal(&aes->Hmac, mac);
  return memcmp(mac, code, SFX_AES_CODE_SIZE) == 0;
}
