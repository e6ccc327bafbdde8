// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's arguments: one parser for split, send, join and verify, and
// the split they ask for, filled exactly as the main window fills it from
// its fields and options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_zip.h"
#include "engine/interaction.h"
#include "engine/split.h"
#include "engine/split_sizing.h"

namespace kardomel {

struct TCliArgs {
  std::string Command;
  std::string File;                // the first FILE; "-": standard input (split)
  std::vector<std::string> Files;  // split: every FILE (several are zipped first)
  TCliZipArgs Zip;
  std::optional<std::string> Size;
  std::optional<std::string> Count;
  std::optional<std::string> Name;  // split -: the name of what is read
  std::optional<std::string> Dest;
  std::optional<std::string> Output;  // join: the rebuilt file; "-": standard output
  std::optional<std::string> Ext;
  bool NoKdm = false;
  bool NoBat = false;
  bool Checksums = false;
  bool ShellScript = false;
  int Recovery = 0;  // --recovery PERCENT
  bool Delete = false;
  bool Yes = false;
  bool Quiet = false;
  bool Json = false;
  bool Help = false;  // -h after the command: its help, nothing else is checked
};

// A wrong call; its message goes to standard error.
class TUsageError {
 public:
  explicit TUsageError(std::string message) : Message(std::move(message)) {}
  std::string Message;
};

// Args without the program name, GNU style: "--opt value" and "--opt=value",
// the short forms of the option table (cli_options.h), "-" as a file, "--"
// ending the options. Throws TUsageError with a one-line message for an
// unknown command or option, an option of another command, a value missing
// or given to a switch, a wrong number of files, or options that exclude
// each other. With -h/--help nothing but the command is checked.
TCliArgs ParseArgs(const std::vector<std::string>& args);

// The split of split and send before its sizing: the members Args ask for,
// and the size and count fields as the window would hold them (a count
// leads and the size follows it, otherwise the size, a preset by default,
// leads). Throws TUsageError for a count beyond 32 bits; nullopt after a
// size refused, its warning said through Ui. Source and destination are the
// caller's.
struct TCliSplit {
  TSplitInput Input;
  TSizeTexts Texts;
  TSizeLead Lead = TSizeLead::Size;
};
std::optional<TCliSplit> SplitOfArgs(const TCliArgs& args, TInteraction& ui);

// Gives Split.Input the part size and count of a source of SrcSize bytes by
// SplitSizing; false when the count was refused (and said so).
bool SizeSplit(TCliSplit& split, int64_t srcSize, TInteraction& ui);

}  // namespace kardomel
