// SPDX-License-Identifier: GPL-3.0-or-later
// Entry names as a Windows machine must hold them: the self-extractor
// unpacks onto a file system that refuses some characters and names and
// that does not tell upper from lower case, so two entries could become one
// file and one of them would be lost.
#pragma once

#include <string>
#include <vector>

#include "delivery/archive/zip_entries.h"

namespace kardomel {

// The reason Windows cannot hold one component of a path ("Ort:Zeit"),
// empty when it can: the characters < > : " | ? * \ and control
// characters, a trailing dot or blank, or a device name such as CON or
// LPT1, with or without an extension.
std::string WindowsNameFault(const std::string& component);

// One line for every entry name Windows cannot hold, and one for every
// pair of names that differ only in letter case ("README.txt" and
// "Readme.txt", or a file and a folder of one name); empty when the
// entries unpack on Windows as they are.
std::vector<std::string> WindowsNameConflicts(const std::vector<TZipEntry>& entries);

}  // namespace kardomel
