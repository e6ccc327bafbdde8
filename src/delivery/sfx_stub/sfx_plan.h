// SPDX-License-Identifier: GPL-3.0-or-later
/* The paths the entries go to, checked before anything is written. */
#pragma once

#include <windows.h>

#include "sfx_archive.h"
#include "sfx_status.h"

/* Fills Paths (one per entry, allocated, a folder's ending in '\') below
   Target. Refuses, with *Failed the index of the entry concerned: a name
   outside the target or one Windows cannot hold, two entries that would
   be one file on Windows (names that differ only in case), and unless
   Replace a file that is there already. The caller frees the paths. */
SfxStatus SfxPlanPaths(const SfxArchive* archive, const wchar_t* target, BOOL replace,
                       wchar_t** paths, uint32_t* failed);
