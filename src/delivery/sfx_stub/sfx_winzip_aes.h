// SPDX-License-Identifier: GPL-3.0-or-later
/* WinZip's AES encryption of an entry (AE-1 and AE-2), decrypting: keys
   by PBKDF2-HMAC-SHA1 with 1000 rounds from the password and the entry's
   salt, AES in counter mode with a little-endian counter starting at 1,
   and HMAC-SHA1 over the encrypted data as the authentication code. */
#pragma once

#include <stddef.h>

#include "sfx_aes.h"
#include "sfx_sha1.h"

#define SFX_AES_SALT_SIZE 16 /* for AES-256 */
#define SFX_AES_VERIFIER_SIZE 2
#define SFX_AES_CODE_SIZE 10

typedef struct {
  SfxAes256 Aes;
  SfxHmac Hmac;
  unsigned char Counter[16];
  unsigned char Stream[16];
  size_t Used; /* bytes of Stream used */
} SfxWinZipAes;

/* Derives the keys; 0 when Verifier shows that the password is wrong. */
int SfxWinZipAesInit(SfxWinZipAes* aes, const char* password, const unsigned char* salt,
                     const unsigned char* verifier);
/* Decrypts Data in place, authenticating it as it was stored. */
void SfxWinZipAesDecrypt(SfxWinZipAes* aes, unsigned char* data, size_t size);
/* 1 when Code, the stored authentication code, matches all data decrypted. */
int SfxWinZipAesAuthentic(SfxWinZipAes* aes, const unsigned char* code);
