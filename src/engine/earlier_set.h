// SPDX-License-Identifier: GPL-3.0-or-later
// What a split finds at its base path before it writes the first part: an
// earlier set of a file of the same name, or the user's own files under the
// names the new set takes. Parts, descriptor and rejoin script of an earlier
// set are simply written over; everything else of it that would outlive the
// new set (higher parts, checksum files and scripts this split does not
// write) goes, since a later join would take it for part of the new set or
// judge the new set by it. A file that is not recognisably an earlier set's
// is the user's and is replaced only when the user agrees.
#pragma once

#include <cstdint>
#include <string>

#include "engine/env.h"
#include "engine/interaction.h"
#include "engine/split.h"

namespace kardomel {

// Asks before each file the split would write besides parts, descriptor
// and rejoin script (NAME.sh, NAME.sha256, NAME.crc, as Input asks for
// them) is replaced when it is no earlier set's of this name. False as
// soon as the user keeps one; nothing has been changed then.
bool MayWriteSetAt(TEnv& env, TInteraction& ui, const TSplitInput& input,
                   const std::string& basePath);

// Makes way for the set of Count parts the split writes at BasePath: asks
// as MayWriteSetAt and, when the user keeps a file, says that the source
// was not split and returns false with nothing changed. Otherwise deletes
// the earlier set's parts above Count that its descriptor, checksum list
// or scripts name, and its members of the kinds this split does not write;
// higher parts that nothing names, and members that could not be deleted,
// are named in a warning. True then.
bool MakeWayForSet(TEnv& env, TInteraction& ui, const TSplitInput& input,
                   const std::string& basePath, int32_t count);

}  // namespace kardomel
