// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's options as one table: the long and short name, the
// commands that take each, its value and its help line. The parser and the
// help texts are read from it, so that an option is one entry (and a line
// in data/bash-completion, which a test holds to this table).
#pragma once

#include <string>
#include <vector>

namespace kardomel {

struct TCliArgs;

// The commands as bits, for the set of commands an option serves.
enum TCliCommand : unsigned {
  kCmdSplit = 1,
  kCmdSend = 2,
  kCmdJoin = 4,
  kCmdVerify = 8,
  kCmdRepair = 16,
  kCmdCut = kCmdSplit | kCmdSend,
  kCmdAll = kCmdSplit | kCmdSend | kCmdJoin | kCmdVerify | kCmdRepair,
};

struct TCliOption {
  const char* Long;   // "--size"
  char Short;         // 'b', or 0 without a short form
  unsigned Commands;  // TCliCommand bits
  const char* Value;  // the value's name in the help ("GRÖSSE"); null: a switch
  const char* Help;   // German; '\n' continues on the next help line
  void (*Take)(TCliArgs& args, const std::string& value);
};

// Every option in the order of the help.
const std::vector<TCliOption>& CliOptions();

// The command's bit for its name; 0 for an unknown name.
unsigned CliCommandOf(const std::string& name);

// The help lines of the options of Command ("  -b, --size=GRÖSSE  ...").
std::string OptionHelp(unsigned command);

}  // namespace kardomel
