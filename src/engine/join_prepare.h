// SPDX-License-Identifier: GPL-3.0-or-later
// What a join starts from: the set a selected part or descriptor file
// belongs to, read from its descriptor file or found by counting the parts.
// The window, the command line and the tests all fill the join this way, so
// that they cannot drift apart.
#pragma once

#include <string>

#include "engine/interaction.h"
#include "engine/join.h"

namespace kardomel {

// The join of the set Path (a part or the descriptor file) belongs to: the
// folder and name of Path, and the extension, part count and size from the
// descriptor file. When that cannot be read (ReadDescriptor has then shown
// "Dateiendung unbekannt."), the parts are counted, their sizes added up, and
// TypedExtension is the extension; DescriptorSize then stays empty. The
// destination and the deletion of the parts are the caller's. A descriptor
// line that is no number raises EConvertError.
TJoinInput PrepareJoin(TEnv& env, TInteraction& ui, const std::string& path,
                       const std::string& typedExtension);

// The name of the file the join of Input will write, as far as it is known
// before the join, for the window to show: the name the user gave, else
// the selected name with the extension a descriptor file, the typed text or
// a checksum file gives, else another tool's NAME.EXT of NAME.EXT.001;
// empty while the extension has yet to be typed.
std::string JoinedFileName(TEnv& env, const TJoinInput& input);
// The same name in the folder the join writes into (JoinFolder); empty as
// long as the name is.
std::string JoinedFilePath(TEnv& env, const TJoinInput& input);

}  // namespace kardomel
