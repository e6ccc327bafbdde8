// SPDX-License-Identifier: GPL-3.0-or-later
#include "sfx_paths.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// Bit 11 of the ZIP entry flags marks a UTF-8 name; without it, names are read in code page 437.
#define FLAG_UTF8 0x0800

static BOOL IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The stem runs up to the first dot, so "CON.txt" (stem 3) and "com1.log" (stem 4, digit) count as
// devices, while "CONSOLE" (stem 7) does not.
static BOOL IsDeviceName(const wchar_t* part, size_t length) {
  static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
  size_t stem = 0;
  while (stem < length && part[stem] != L'.') ++stem;
  for (size_t i = 0; i < sizeof devices / sizeof *devices; ++i)
    if (stem == 3 && _wcsnicmp(part, devices[i], 3) == 0) return TRUE;
  return stem == 4 && (_wcsnicmp(part, L"COM", 3) == 0 || _wcsnicmp(part, L"LPT", 3) == 0) &&
         part[3] >= L'0' && part[3] <= L'9';
}

/* The cause why one component of a path cannot be used, or SfxOk. */
static SfxStatus CheckPart(const wchar_t* part, size_t length) {
  if (length == 2 && part[0] == L'.' && part[1] == L'.') return SfxUnsafePath;
  for (size_t i = 0; i < length; ++i)
    if (part[i] < 0x20 || wcschr(L"<>:\"|?*", part[i])) return SfxInvalidName;
  // Windows drops trailing dots and blanks, so "a." and "a" would end up as the same file; a lone
  // "." fails here too.
  if (length > 0 && (part[length - 1] == L'.' || part[length - 1] == L' ')) return SfxInvalidName;
  return IsDeviceName(part, length) ? SfxInvalidName : SfxOk;
}

// Empty components, as in "a//b" or after a trailing '/', have length 0 and pass. A trailing
// separator marks a folder entry.
static SfxStatus CheckPath(const wchar_t* path) {
  /* A leading separator or a drive ("C:") leads out of the target folder. */
  if (IsSeparator(path[0]) || (path[0] && path[1] == L':')) return SfxUnsafePath;
  SfxStatus status = SfxOk;
  for (const wchar_t* part = path; *part;) {
    const wchar_t* end = part;
    while (*end && !IsSeparator(*end)) ++end;
    SfxStatus found = CheckPart(part, (size_t)(end - part));
    // Scanning continues after a bad name so that a later ".." still wins. For example, "x?/../y"
    // first records SfxInvalidName and then returns SfxUnsafePath.
    if (found == SfxUnsafePath) return found; /* the graver cause first */
    if (status == SfxOk) status = found;
    part = *end ? end + 1 : end;
  }
  return status;
}

SfxStatus SfxRelativePath(const SfxEntry* entry, wchar_t** result) {
  *result = NULL;
  UINT codePage = (entry->Flags & FLAG_UTF8) ? CP_UTF8 : 437;
  int length = MultiByteToWideChar(codePage, 0, entry->Name, -1, NULL, 0);
  // The length includes the NUL, so an empty name gives 1 and is refused.
  if (length <= 1) return SfxInvalidName;
  wchar_t* path = malloc(sizeof(wchar_t) * (size_t)length);
  if (!path) return SfxWriteFailed;
  if (!MultiByteToWideChar(codePage, 0, entry->Name, -1, path, length)) {
    free(path);
    return SfxInvalidName;
  }
  SfxStatus status = CheckPath(path);
  if (status != SfxOk) {
    free(path);
    return status;
  }
  for (wchar_t* c = path; *c; ++c)
    if (*c == L'/') *c = L'\\';
  *result = path;
  return SfxOk;
}

// Creates each prefix ending at a separator in turn. Failures on intermediate prefixes (already
// there, a drive, a UNC server or share) are ignored; only the full folder must end up as a
// directory. Example: "C:\a\b" skips "C:", then creates "C:\a" and "C:\a\b".
BOOL SfxCreateFolders(const wchar_t* folder) {
  size_t length = wcslen(folder);
  wchar_t* copy = malloc(sizeof(wchar_t) * (length + 1));
  if (!copy) return FALSE;
  wcscpy(copy, folder);
  while (length > 0 && IsSeparator(copy[length - 1])) copy[--length] = L'\0';
  BOOL ok = TRUE;
  // Starting at 1 avoids an empty prefix when the path begins with a separator.
  for (size_t i = 1; ok && i <= length; ++i) {
    if (i < length && !IsSeparator(copy[i])) continue;
    wchar_t kept = copy[i];
    copy[i] = L'\0';
    /* A drive ("C:") or the share part of a UNC path needs no creating. */
    if (!(i == 2 && copy[1] == L':') && !CreateDirectoryW(copy, NULL)) {
      DWORD attributes = GetFileAttributesW(copy);
      if (i == length &&
          (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)))
        ok = FALSE;
    }
    copy[i] = kept;
  }
  free(copy);
  return ok;
}
