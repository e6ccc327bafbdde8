// SPDX-License-Identifier: GPL-3.0-or-later
/* Extracting every entry of the archive into a target folder. */
#pragma once

#include <windows.h>

#include "sfx_archive.h"
#include "sfx_status.h"

/* The typed password as the bytes each encryption takes: ZipCrypto the
   Windows-1252 bytes (NULL when a character has no place there), AES the
   UTF-8 bytes; "" for none. */
typedef struct {
  const char* Ansi;
  const char* Utf8;
} SfxPassword;

/* True when any entry is encrypted. */
BOOL SfxNeedsPassword(const SfxArchive* archive);

/* Checks every name first and extracts nothing when one cannot be used
   (outside the target folder, a name Windows cannot hold, two entries
   that Windows would make one file) or, unless Replace, when a file of an
   entry's name is there already. Then extracts all entries below Target,
   checking each one's CRC or authentication code and its size, and
   stopping an entry as soon as it exceeds its declared size. A file whose
   check fails is removed. Detail gets the entry concerned. */
SfxStatus SfxExtractAll(const SfxArchive* archive, const wchar_t* target,
                        const SfxPassword* password, BOOL replace, wchar_t* detail,
                        size_t detailSize);
