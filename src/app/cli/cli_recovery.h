// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's use of recovery data: "verify" of a set with NAME.par2
// beside it (the state of every part by the slice checksums, and whether
// the set can be repaired) and "repair", which rebuilds the lost parts in
// place so that the set is whole again.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/env.h"
#include "engine/set_recovery.h"

namespace kardomel {

// Verify's exit code for parts lost or damaged that the recovery data
// rebuild; a set they cannot rebuild ends as a missing or damaged part does.
enum TRecoveryExitCode : int {
  kExitRepairable = 8,
};

// The exit code of verify for State: done, repairable, or the missing or
// damaged part that stays.
int RecoveryExitCode(const TRecoveryState& state);

// Verifies the set of Path (a part, the descriptor or a .par2 file) by its
// recovery data: one line per part ("in Ordnung", "fehlt", "beschädigt"),
// then "reparierbar" or "nicht reparierbar (N Blöcke fehlen, M vorhanden)".
// Out may be null (quiet). Returns the exit code: done when every part is
// intact; nullopt when no recovery data lie beside the set.
std::optional<int> RunRecoveryVerify(TEnv& env, const std::string& path, FILE* out, FILE* err);

// Rebuilds the missing and damaged parts of the set of Path in place.
// Returns the exit code; refused when there are no recovery data.
int RunRepairCommand(TEnv& env, const std::string& path, FILE* out, FILE* err);

}  // namespace kardomel
