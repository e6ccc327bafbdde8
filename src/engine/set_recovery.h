// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery files beside a split set (NAME.par2, NAME.volAA+BB.par2) as
// the join, "verify" and "repair" use them: which parts are intact, missing
// or damaged by the slice checksums, whether the recovery slices suffice,
// and the parts rebuilt in place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/recovery/par2_check.h"
#include "engine/recovery/par2_set.h"

namespace kardomel {

struct TRecoveryState {
  std::optional<TPar2Set> Set;  // none when no set could be read from the files
  TPar2SetCheck Check;
  // The protected files (the parts) in name order: name and state.
  std::vector<std::pair<std::string, TPar2FileState>> Files;

  bool Intact() const { return Set && Check.Intact(); }
  bool Repairable() const { return Set && Check.Repairable(); }
  // The names of the files in State, in name order.
  std::vector<std::string> NamesIn(TPar2FileState state) const;
};

// The NAME.par2 of the set MemberPath (a part, the descriptor or a .par2
// file) belongs to.
std::string RecoveryIndexOf(const std::string& memberPath);

// True when a NAME.par2 or NAME.vol*.par2 of the set of MemberPath lies
// beside it.
bool HasRecoveryFiles(TEnv& env, const std::string& memberPath);

// The recovery data beside the set of MemberPath, checked against the
// files; nullopt when no NAME.par2 or NAME.vol*.par2 lies there. Reads
// every part whole.
std::optional<TRecoveryState> CheckRecoveryOf(TEnv& env, const std::string& memberPath);

// Why State cannot be repaired, naming the lost parts and the slices
// missing, for a message.
std::string NotRepairableText(const TRecoveryState& state);

// Rebuilds the missing and damaged files of a repairable State and puts
// them in place of the damaged ones; returns the names restored. Raises
// EKardomel or EFileError as RebuildPar2Files does, before any file is
// replaced.
std::vector<std::string> RepairSetInPlace(TEnv& env, const TRecoveryState& state);

}  // namespace kardomel
