// SPDX-License-Identifier: GPL-3.0-or-later
/* What extracting came to; every refusal has its own cause. */
#pragma once

typedef enum {
  SfxOk,
  SfxUnsafePath,    /* an entry would land outside the target folder */
  SfxInvalidName,   /* a name Windows cannot hold */
  SfxDuplicateName, /* two entries that Windows would make one file */
  SfxExists,        /* a file of an entry's name is there already */
  SfxWrongPassword,
  SfxDamaged,     /* unreadable data, a failed CRC or size check */
  SfxTooLarge,    /* an entry inflates beyond the size it declares */
  SfxAuthFailed,  /* AES data whose authentication code does not match */
  SfxUnsupported, /* a compression or encryption this program lacks */
  SfxWriteFailed, /* a folder or file could not be created or written */
} SfxStatus;

/* The German message for Status. */
const wchar_t* SfxStatusText(SfxStatus status);
