// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's help: the overview, each command's help built from the
// option table, the version, and the one line after a usage error.
#pragma once

#include <string>

namespace kardomel {

// Everything: the commands, every command's options, sizes and exit codes.
std::string CliUsage();

// The help of one command (its TCliCommand bit): what it does, its options.
std::string CommandHelp(unsigned command);

// The help of "integrate".
std::string IntegrateHelp();

// "kardomel-cli (Kardomel) 9.00" and a line about the licence.
std::string VersionText();

// The line after a usage error's message.
inline constexpr const char* kMoreHelp = "Mehr mit: kardomel-cli --help";

}  // namespace kardomel
