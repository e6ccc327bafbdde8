// SPDX-License-Identifier: GPL-3.0-or-later
/* AES-256 encryption of single blocks, as WinZip's counter mode needs it
   (the counter mode only ever encrypts, also when it decrypts). */
#pragma once

#include <stdint.h>

typedef struct {
  unsigned char RoundKeys[15 * 16];
} SfxAes256;

void SfxAes256Init(SfxAes256* aes, const unsigned char key[32]);
void SfxAes256Encrypt(const SfxAes256* aes, const unsigned char in[16], unsigned char out[16]);
