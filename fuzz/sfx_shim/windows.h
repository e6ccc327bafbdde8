// SPDX-License-Identifier: GPL-3.0-or-later
/* Just enough of windows.h for the self-extractor's archive reader to be
   fuzzed natively: a "file" is a buffer in memory, read as ReadFile reads. */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

typedef int BOOL;
typedef uint32_t DWORD;
typedef int64_t LONGLONG;
typedef union {
  LONGLONG QuadPart;
} LARGE_INTEGER;
#define TRUE 1
#define FALSE 0
#define FILE_BEGIN 0

typedef struct {
  const unsigned char* Data;
  uint64_t Size, Position;
} SfxMemoryFile;
typedef SfxMemoryFile* HANDLE;

static inline BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER to, LARGE_INTEGER* out, int how) {
  (void)out;
  (void)how;
  if (to.QuadPart < 0) return FALSE;
  file->Position = (uint64_t)to.QuadPart;
  return TRUE;
}

static inline BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* got, void* overlapped) {
  (void)overlapped;
  uint64_t left = file->Position < file->Size ? file->Size - file->Position : 0;
  *got = size < left ? size : (DWORD)left;
  memcpy(buffer, file->Data + file->Position, *got);
  file->Position += *got;
  return TRUE;
}

static inline BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  size->QuadPart = (LONGLONG)file->Size;
  return TRUE;
}
