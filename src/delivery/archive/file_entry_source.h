// SPDX-License-Identifier: GPL-3.0-or-later
// A file to pack as a libzip source that reads it through the environment.
#pragma once

#include <zip.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "delivery/archive/pack_fault.h"
#include "engine/env.h"

namespace kardomel {

// The reason a failed read or open gives, in the user's words.
std::string ReasonOf(const std::exception& error);

// A source of exactly Stamp.Size bytes of the file at Path, opened through
// Env when libzip first reads it: a file that ends before fails, and so
// does one whose stamp at the end of reading is no longer Stamp (it grew or
// was written meanwhile). A failure is noted in Fault with the file's name.
// Env and Fault must outlive the source. Null with Error set when the
// source cannot be made.
zip_source_t* NewFileEntrySource(TEnv& env, const std::string& path, const TFileStamp& stamp,
                                 time_t modTime, TPackFault& fault, zip_error_t* error);

// The commands a source of a file's bytes answers (ZIP_SOURCE_SUPPORTS):
// it is read once from the start and can say its size.
inline zip_int64_t ReadOnceSourceCommands() {
  return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                        ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
}

}  // namespace kardomel
