// kardomel-cli's use of recovery data: "verify" of a set with NAME.par2
// beside it (the state of every part by the slice checksums, and whether
// the set can be repaired) and "repair", which rebuilds the lost parts in
// place so that the set is whole again.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/env.h"

namespace kardomel {

// The exit codes of verify and repair beyond those of every command.
enum TRecoveryExitCode : int {
  kExitRepairable = 5,     // parts lost or damaged; the recovery data rebuild them
  kExitNotRepairable = 6,  // parts lost beyond what the recovery data rebuild
};

// Verifies the set of Path (a part, the descriptor or a .par2 file) by its
// recovery data: one line per part ("in Ordnung", "fehlt", "beschädigt"),
// then "reparierbar" or "nicht reparierbar (N Blöcke fehlen, M vorhanden)".
// Returns the exit code: done when every part is intact; nullopt when no
// recovery data lie beside the set.
std::optional<int> RunRecoveryVerify(TEnv& env, const std::string& path, FILE* out, FILE* err);

// Rebuilds the missing and damaged parts of the set of Path in place.
// Returns the exit code; refused when there are no recovery data.
int RunRepairCommand(TEnv& env, const std::string& path, FILE* out, FILE* err);

}  // namespace kardomel
