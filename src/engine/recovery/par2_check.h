// SPDX-License-Identifier: GPL-3.0-or-later
// Which slices of a PAR2 set's files are intact, found by the slice
// checksums (MD5 and CRC-32 of each slice), and whether the recovery
// slices suffice to rebuild the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/recovery/par2_set.h"

namespace kardomel {

enum class TPar2FileState {
  Intact,   // every slice right and the length too
  Missing,  // no file under the name
  Damaged,  // slices wrong or missing, or another length
};

struct TPar2FileCheck {
  TPar2FileState State = TPar2FileState::Intact;
  std::vector<bool> GoodSlices;  // per slice of the file
};

struct TPar2SetCheck {
  std::vector<TPar2FileCheck> Files;  // as TPar2Set::Files
  uint64_t MissingSlices = 0;         // slices to rebuild across the set
  uint64_t RecoverySlices = 0;        // intact recovery slices at hand

  bool Intact() const;
  bool Repairable() const { return MissingSlices <= RecoverySlices; }
};

// Checks every file of Set in its folder, the files shared among the cores.
// A file that cannot be read counts as missing.
TPar2SetCheck CheckPar2Set(TEnv& env, const TPar2Set& set);

}  // namespace kardomel
