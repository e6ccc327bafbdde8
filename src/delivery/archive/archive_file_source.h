// SPDX-License-Identifier: GPL-3.0-or-later
// The archive file itself as a libzip source, reached through the
// environment. An existing archive is read for an update; the new archive is
// written under a temporary name beside the target and takes the target's
// name only when libzip commits, so a cancel or a failure leaves whatever had
// that name as it was, and no temporary file. A self-extracting archive
// begins with the stub, and every position libzip asks for counts from the
// start of the file, so the offsets in its central directory are true file
// offsets and the result is also a plain valid ZIP. The temporary file is
// created with its final permission bits, so that private content is never
// readable by others, not even before the rename.
#pragma once

#include <zip.h>

#include <string>

#include "delivery/archive/pack_fault.h"
#include "engine/env.h"

namespace kardomel {

struct TArchiveFileSpec {
  std::string Path;      // the archive
  std::string StubPath;  // the self-extractor written first; empty for a plain ZIP
  bool Fresh = false;    // a new archive, even where a file of that name exists
  // Bits (less the umask) a new archive is created with, those of its most
  // private file (see NarrowestPermissions); a new archive in place of a
  // file is no easier to read than that file either. An updated archive
  // keeps its own bits.
  uint32_t Permissions = kDefaultPermissions;
};

// A source for the archive Spec describes. A failure is noted in Fault,
// naming the archive. Env and Fault must outlive the source. Null with
// Error set when the source cannot be made.
zip_source_t* NewArchiveFileSource(TEnv& env, const TArchiveFileSpec& spec, TPackFault& fault,
                                   zip_error_t* error);

}  // namespace kardomel
