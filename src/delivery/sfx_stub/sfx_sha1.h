// SPDX-License-Identifier: GPL-3.0-or-later
/* SHA-1, HMAC-SHA1 and PBKDF2-HMAC-SHA1: what WinZip's AES encryption uses
   to derive its keys from the password and to authenticate the data. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#define SFX_SHA1_SIZE 20

typedef struct {
  uint32_t State[5];
  uint64_t Length; /* bytes hashed so far */
  unsigned char Block[64];
} SfxSha1;

void SfxSha1Init(SfxSha1* sha);
void SfxSha1Update(SfxSha1* sha, const unsigned char* data, size_t size);
void SfxSha1Final(SfxSha1* sha, unsigned char digest[SFX_SHA1_SIZE]);

typedef struct {
  SfxSha1 Inner, Outer;
} SfxHmac;

void SfxHmacInit(SfxHmac* hmac, const unsigned char* key, size_t keySize);
void SfxHmacUpdate(SfxHmac* hmac, const unsigned char* data, size_t size);
void SfxHmacFinal(SfxHmac* hmac, unsigned char mac[SFX_SHA1_SIZE]);

/* Fills Out with Size bytes of PBKDF2-HMAC-SHA1 of Password and Salt. */
void SfxPbkdf2(const unsigned char* password, size_t passwordSize, const unsigned char* salt,
               size_t saltSize, uint32_t rounds, unsigned char* out, size_t size);
