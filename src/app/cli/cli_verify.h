// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli verify: the state of every part of a set, as text for people
// or as one JSON object for scripts, and an exit code that tells a missing
// part, a damaged one and a set without checksums apart.
#pragma once

#include <cstdio>

#include "app/cli/cli_args.h"
#include "engine/env.h"

namespace kardomel {

enum TVerifyExitCode : int {
  kExitPartMissing = 5,
  kExitPartDamaged = 6,
  kExitNothingToCheck = 7,
};

// Verifies the set Args.File belongs to; the report goes to Out (text, or
// JSON with --json, nothing with --quiet), explanations to Err. Returns 0
// when proven, 5, 6 or 7 as above, 1 when the files beside the parts
// contradict each other. Throws TUsageError when Args.File is no member.
int RunVerifyCommand(const TCliArgs& args, TEnv& env, FILE* out, FILE* err);

}  // namespace kardomel
