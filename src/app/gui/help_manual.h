// SPDX-License-Identifier: GPL-3.0-or-later
// The program's HTML manual: where it lies, installed beside the program
// (the build tree) or under share/kardomel/ next to the program's bin/.
#pragma once

#include <string>

namespace kardomel {

// The manual's file name.
inline constexpr const char* kManualName = "kardomel.html";

// The places the manual is looked for, given the program's folder (with a
// trailing '/'), in order.
std::string ManualBesideProgram(const std::string& programFolder);
std::string ManualInstalled(const std::string& programFolder);

// The first of those places that holds the manual; "" when none does.
std::string FindManual(const std::string& programFolder);

// The section of the manual a help command opens, by the menu's tag (0 the
// window, 1 "What's new?", 2 the licence); "" for the whole manual.
const char* ManualSection(int tag);

}  // namespace kardomel
