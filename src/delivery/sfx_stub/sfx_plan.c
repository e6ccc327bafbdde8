// SPDX-License-Identifier: GPL-3.0-or-later
#include "sfx_plan.h"

#include <stdlib.h>
#include <wchar.h>

#include "sfx_paths.h"

static wchar_t* JoinPath(const wchar_t* folder, const wchar_t* relative) {
  size_t a = wcslen(folder), b = wcslen(relative);
  wchar_t* path = malloc(sizeof(wchar_t) * (a + b + 2));
  if (!path) return NULL;
  wcscpy(path, folder);
  // Adds a separator only when the folder lacks one, so "C:\" plus "a.txt" gives "C:\a.txt" and
  // the +2 covers separator and NUL.
  if (a > 0 && path[a - 1] != L'\\' && path[a - 1] != L'/') wcscat(path, L"\\");
  wcscat(path, relative);
  return path;
}

// qsort passes no context to its comparator, so the path array is handed over here, set just
// before the sort.
static wchar_t** SortedPaths;

/* Without a trailing '\', so that a folder and a file of one name meet. */
static int CompareIgnoringCase(const void* a, const void* b) {
  const wchar_t* x = SortedPaths[*(const uint32_t*)a];
  const wchar_t* y = SortedPaths[*(const uint32_t*)b];
  size_t nx = wcslen(x), ny = wcslen(y);
  // Dropping the trailing '\' makes "docs\" and "DOCS" equal, so a folder and a file of one name
  // sort next to each other.
  if (nx > 0 && x[nx - 1] == L'\\') --nx;
  if (ny > 0 && y[ny - 1] == L'\\') --ny;
  /* 1, 2, 3 stand for less, equal, greater. */
  return CompareStringOrdinal(x, (int)nx, y, (int)ny, TRUE) - 2;
}

/* Two entries whose paths Windows takes for one; a folder named twice is
   no loss. */
static SfxStatus FindDuplicate(wchar_t** paths, uint32_t count, uint32_t* failed) {
  // At least one element, so that a NULL from malloc(0) for an empty archive is not taken as a
  // failure.
  uint32_t* order = malloc(sizeof *order * (count ? count : 1));
  if (!order) return SfxWriteFailed;
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  SortedPaths = paths;
  qsort(order, count, sizeof *order, CompareIgnoringCase);
  SfxStatus status = SfxOk;
  // After sorting, paths equal but for case are neighbours. Only the first clash is reported, with
  // the index of the later one in sorted order.
  for (uint32_t i = 1; i < count && status == SfxOk; ++i) {
    const wchar_t* a = paths[order[i - 1]];
    const wchar_t* b = paths[order[i]];
    // "a\" with "A\" passes; "a\" with "a" does not. Paths are never empty, because
    // SfxRelativePath refuses empty names.
    BOOL bothFolders = a[wcslen(a) - 1] == L'\\' && b[wcslen(b) - 1] == L'\\';
    if (CompareIgnoringCase(&order[i - 1], &order[i]) == 0 && !bothFolders) {
      status = SfxDuplicateName;
      *failed = order[i];
    }
  }
  free(order);
  return status;
}

SfxStatus SfxPlanPaths(const SfxArchive* archive, const wchar_t* target, BOOL replace,
                       wchar_t** paths, uint32_t* failed) {
  // Stops at the first bad name, leaving later slots unset; the slots filled so far are still the
  // caller's to free.
  for (uint32_t i = 0; i < archive->Count; ++i) {
    wchar_t* relative = NULL;
    SfxStatus status = SfxRelativePath(&archive->Entries[i], &relative);
    paths[i] = relative ? JoinPath(target, relative) : NULL;
    free(relative);
    if (status == SfxOk && !paths[i]) status = SfxWriteFailed;
    if (status != SfxOk) {
      *failed = i;
      return status;
    }
  }
  // Duplicates are checked only once every name has passed.
  SfxStatus status = FindDuplicate(paths, archive->Count, failed);
  for (uint32_t i = 0; i < archive->Count && status == SfxOk && !replace; ++i) {
    const wchar_t* path = paths[i];
    // Folder entries never count as existing. A file entry is refused when anything of its name
    // exists, whether a file or a folder.
    if (path[wcslen(path) - 1] != L'\\' && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
      status = SfxExists;
      *failed = i;
    }
  }
  return status;
}
