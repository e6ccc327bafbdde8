// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings a split gives instead of starting: input no split can start
// from, too many parts, a member of the set that would be written over the
// source. Each is a refused result, its warning shown through Ui.
#pragma once

#include <optional>
#include <string>

#include "engine/env.h"
#include "engine/interaction.h"
#include "engine/split.h"

namespace kardomel {

// The warning for Input that no split can start from (no regular file, no
// size or count, a size the file fits in, too many parts, an extension the
// descriptor cannot hold); nullopt when the input may be split.
std::optional<TSplitResult> RefuseSplitInput(const TSplitInput& input, TEnv& env, TInteraction& ui);
TSplitResult RefuseTooManyParts(TInteraction& ui);
// Member, a file of the set to write, is the source itself.
TSplitResult RefuseOverSource(TInteraction& ui, const std::string& member);

}  // namespace kardomel
