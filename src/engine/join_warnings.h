// SPDX-License-Identifier: GPL-3.0-or-later
// The join's warnings that need more than a fault's two texts: what is
// wrong with the extension, the destination or a part before anything is
// written, and what could not be checked after the file is rebuilt.
#pragma once

#include <cstdint>
#include <string>

#include "engine/interaction.h"
#include "engine/set_check.h"

namespace kardomel {

// No extension was given and no file beside the parts names one.
void WarnNoExtension(TInteraction& ui);
// Extension cannot be part of a file name (a '/', a control or format
// character, only dots); the message shows such characters as codes.
void WarnUnusableExtension(TInteraction& ui, const std::string& extension);
// The destination Path is a member of the set itself, or a folder.
void WarnDestIsMember(TInteraction& ui, const std::string& path);
void WarnDestIsFolder(TInteraction& ui, const std::string& path);
// The part at Path is a pipe, device or socket.
void WarnPartIsNoFile(TInteraction& ui, const std::string& path);
// After the copy: checksum files that were no evidence (the parts stay
// when DeleteParts asked for their deletion), a count of Count parts that
// no file gave (KeptForCount: the parts stay because more may follow).
void WarnUnusableChecksums(TInteraction& ui, const TSetChecksums& sums, bool deleteParts);
void WarnCountNotChecked(TInteraction& ui, const TSetChecksums& sums, const TSetShape& shape,
                         const std::string& selectedName, int64_t count, bool keptForCount);

}  // namespace kardomel
