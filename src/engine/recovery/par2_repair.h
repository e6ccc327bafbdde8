// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilds the missing and damaged files of a PAR2 set from its intact
// slices and recovery slices: as many recovery slices as slices are lost
// give a system of equations over GF(2^16), solved once; the lost slices
// are then made in passes over slice ranges that fit the memory budget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/recovery/par2_check.h"
#include "engine/recovery/par2_set.h"
#include "engine/recovery/recovery_layout.h"

namespace kardomel {

// A file of the set rebuilt whole under a temporary name beside it.
struct TPar2Rebuilt {
  size_t File = 0;  // index into TPar2Set::Files
  std::string TempPath;
};

// Rebuilds every file Check found missing or damaged into a fresh
// temporary file beside it (TEnv::CreateTempFor), checked against the
// file's MD5; the set's files themselves are only read. Requires
// Check.Repairable(). Raises EKardomel when the equations have no solution
// or a result is not the file described, EFileError when a file cannot be
// read or written; the temporary files are removed then.
std::vector<TPar2Rebuilt> RebuildPar2Files(TEnv& env, const TPar2Set& set,
                                           const TPar2SetCheck& check,
                                           uint64_t memory = kRecoveryMemory);

}  // namespace kardomel
