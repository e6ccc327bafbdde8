// SPDX-License-Identifier: GPL-3.0-or-later
/* Entry names as paths below the target folder. */
#pragma once

#include <windows.h>

#include "sfx_archive.h"
#include "sfx_status.h"

/* The entry's name as a relative Windows path ('\' separated) into *Path,
   which the caller frees. SfxUnsafePath when it would not stay inside the
   target folder (absolute, with a drive, or with a ".." component),
   SfxInvalidName when Windows cannot hold one of its names (< > : " | ? *,
   control characters, a trailing dot or blank, a device name such as CON);
   *Path is then NULL. */
SfxStatus SfxRelativePath(const SfxEntry* entry, wchar_t** path);

/* Creates Folder and every missing folder above it; FALSE on failure. */
BOOL SfxCreateFolders(const wchar_t* folder);
