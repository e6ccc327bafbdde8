// SPDX-License-Identifier: GPL-3.0-or-later
// File names made from typed text.
#pragma once

#include <string>

namespace kardomel {

// A safe archive name from typed text: drops punctuation and control
// characters (Latin-1 range) except the German letters ÄÖÜßäöü, keeps 255
// characters, "unbenannt" when nothing is left, then sets Extension.
std::string CleanFileName(const std::string& text, const std::string& extension);

}  // namespace kardomel
