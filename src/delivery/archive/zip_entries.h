// SPDX-License-Identifier: GPL-3.0-or-later
// The entries an archive gets from the selected files and folders.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "delivery/archive/archive_job.h"
#include "engine/env.h"

namespace kardomel {

struct TZipEntry {
  std::string SourcePath;  // the file or folder on disk
  std::string Name;        // the entry's name in the archive (UTF-8, '/' separated)
  bool IsFolder = false;   // an empty folder, kept as a folder entry
  time_t ModTime = 0;      // last modification of the file
  int64_t Size = 0;        // bytes of the file
  // The file as it was when collected; packing reads exactly Stamp.Size
  // bytes and compares the stamp afterwards, to notice a file that changed.
  TFileStamp Stamp;
  // Read, write and execute bits (mask 0777) of the file or folder, stored
  // with the entry so that an unpacked copy is as private as the original.
  uint32_t Permissions = kPrivatePermissions;
};

struct TZipSelection {
  std::vector<TZipEntry> Entries;
  std::vector<TSkippedEntry> Skipped;  // pipes, sockets, devices, broken links
};

// Entries for Items in their order, everything asked of Env; folders are
// walked whole, hidden files and linked files included, each folder once
// (a link back up the tree is not followed again). Pipes, sockets, devices,
// links that lead nowhere and link loops are skipped and listed. With
// StorePaths an entry is named by its full path without the leading '/',
// and an empty folder becomes a folder entry; without, by its bare name.
// Throws EArchiveFault for an item that is missing or a file or folder that
// cannot be read, naming it, and when two different files would get the
// same name, since one would be lost.
TZipSelection CollectZipEntries(TEnv& env, const std::vector<std::string>& items, bool storePaths);

// The bits a new archive of Entries is created with (less the umask): the
// read and write bits every packed file has, so that the archive, and the
// parts cut from it, are no easier to read than the most private file in
// it. 0666 when it packs no file.
uint32_t NarrowestPermissions(const std::vector<TZipEntry>& entries);

}  // namespace kardomel
