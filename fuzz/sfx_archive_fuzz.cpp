// SPDX-License-Identifier: GPL-3.0-or-later
// The self-extractor's reader of the archive behind it, built natively over
// a file in memory: any bytes must give an archive whose entries lie inside
// the file, or none, without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
#include "sfx_archive.h"
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SfxMemoryFile file = {data, size, 0};
  SfxArchive archive;
  if (!SfxOpenArchive(&file, &archive)) return 0;
  for (uint32_t i = 0; i < archive.Count; ++i) {
    const SfxEntry& entry = archive.Entries[i];
    if (entry.LocalOffset >= archive.FileSize || std::strlen(entry.Name) > 0xFFFF) std::abort();
  }
  SfxCloseArchive(&archive);
  return 0;
}
