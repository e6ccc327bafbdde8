// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_args.h"

#include <climits>

#include "app/cli/cli_options.h"
#include "app/cli/cli_size.h"
#include "delivery/options.h"
#include "engine/part_size.h"
#include "support/numbers.h"

namespace kardomel {
namespace {

// Matches NAME against each option's long form, or, when NAME is two characters such as "-q",
// against its short letter. An option whose Short is 0 has no short form, so "-" followed by a NUL
// character never matches it. Returns nullptr when nothing matches, and Apply turns that into the
// usage error.
const TCliOption* FindOption(const std::string& name) {
  for (const TCliOption& option : CliOptions()) {
    if (name == option.Long || (name.size() == 2 && name[1] == option.Short && option.Short != 0))
      return &option;
  }
  return nullptr;
}

// Takes Option, named Name as given, with the value joined to it (InlineValue)
// or the next argument when it takes one (moving I past it).
void Apply(const TCliOption* option, const std::string& name,
           const std::optional<std::string>& inlineValue, const std::vector<std::string>& args,
           size_t& i, unsigned command, TCliArgs& parsed) {
  // Checks in order: unknown, then wrong command, then value. So an unknown option is named as
  // unknown even when it is given a value.
  if (option == nullptr) throw TUsageError("Unbekannte Option: " + name);
  // Commands is a bit set, and command is the single bit that CliCommandOf gave for the command
  // word.
  if ((option->Commands & command) == 0)
    throw TUsageError("Die Option " + name + " gilt nicht für " + parsed.Command + ".");
  std::string value;
  // A switch (Value is null) refuses a joined value, so "--yes=1" is an error rather than being
  // ignored.
  if (option->Value == nullptr) {
    if (inlineValue) throw TUsageError("Die Option " + name + " nimmt keinen Wert.");
  } else if (inlineValue) {
    value = *inlineValue;
  } else {
    if (i + 1 >= args.size()) throw TUsageError("Wert fehlt für " + name);
    value = args[++i];
  }
  option->Take(parsed, value);
}

// Takes the option at Args[I]: "--name", "--name=value", or short ones,
// several switches together ("-qy") and the last one's value joined to
// them or following ("-b5M", "-qb 5M").
void TakeOption(const std::vector<std::string>& args, size_t& i, unsigned command,
                TCliArgs& parsed) {
  const std::string& arg = args[i];
  // Splits at the first '=', so "--name=a=b" gives the value "a=b", and "--name=" gives an empty
  // value.
  if (arg.rfind("--", 0) == 0) {
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    std::optional<std::string> inlineValue;
    if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);
    Apply(FindOption(name), name, inlineValue, args, i, command, parsed);
    return;
  }
  // Walks a short cluster letter by letter. For "-qb5M", q is taken as a switch; b takes a value,
  // so the rest "5M" is its value and the walk ends. For "-qb 5M", b has no rest and Apply takes
  // the next argument. A letter that takes a value ends the cluster, so in "-bq" the letter q is
  // b's value.
  for (size_t c = 1; c < arg.size(); ++c) {
    const std::string name = std::string("-") + arg[c];
    const TCliOption* option = FindOption(name);
    std::optional<std::string> rest;
    if (option != nullptr && option->Value != nullptr && c + 1 < arg.size())
      rest = arg.substr(c + 1);
    Apply(option, name, rest, args, i, command, parsed);
    // Apply has already thrown for a null option, so option is non-null here.
    if (option->Value != nullptr) return;
  }
}

// Runs after all arguments are read, so these checks see the final combination whatever the order
// of the options. The first failing check gives the message.
void CheckFiles(const TCliArgs& parsed) {
  if (parsed.Files.empty()) throw TUsageError("DATEI fehlt.");
  if (parsed.Command != "split" && parsed.Files.size() > 1)
    throw TUsageError("Genau eine DATEI angeben.");
  if (parsed.Size && parsed.Count) throw TUsageError("--size und --count schließen sich aus.");
  const bool fromStdin = parsed.File == "-";
  if (fromStdin && parsed.Files.size() > 1)
    throw TUsageError("Die Standardeingabe (-) wird allein geteilt.");
  if (fromStdin && !parsed.Name)
    throw TUsageError("Für die Standardeingabe (-) einen Namen mit --name angeben.");
  if (!fromStdin && parsed.Name) throw TUsageError("--name gilt nur für die Standardeingabe (-).");
  if (fromStdin && parsed.Count)
    throw TUsageError("--count geht nicht mit der Standardeingabe: ihre Größe ist nicht bekannt.");
  if (fromStdin && parsed.Zip.Zip)
    throw TUsageError("--zip geht nicht mit der Standardeingabe (-).");
  if (parsed.Output && parsed.Dest) throw TUsageError("--output und --dest schließen sich aus.");
  if (parsed.Output == "-" && parsed.Delete)
    throw TUsageError("--delete geht nicht mit --output -: die Ausgabe lässt sich nicht prüfen.");
}

}  // namespace

TCliArgs ParseArgs(const std::vector<std::string>& args) {
  TCliArgs parsed;
  if (args.empty()) throw TUsageError("Befehl fehlt.");
  parsed.Command = args[0];
  const unsigned command = CliCommandOf(parsed.Command);
  if (command == 0) throw TUsageError("Unbekannter Befehl: " + parsed.Command);
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" ends the options; a later "--" is taken as a file.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      TakeOption(args, i, command, parsed);
    } else {
      parsed.Files.push_back(arg);
    }
  }
  // With help asked for, neither the files nor the combinations are checked.
  if (parsed.Help) return parsed;
  if (!parsed.Files.empty()) parsed.File = parsed.Files[0];
  CheckFiles(parsed);
  return parsed;
}

std::optional<TCliSplit> SplitOfArgs(const TCliArgs& args, TInteraction& ui) {
  TCliSplit split;
  if (args.Count) {
    // A count beyond 32 bits would wrap around in the count field; on a
    // command line it is a typing error.
    const int64_t count = StrToInt64Def(*args.Count, 0);
    // For example, "4294967296" is above INT32_MAX and is refused.
    if (count > INT32_MAX || count < INT32_MIN)
      throw TUsageError("Ungültige Anzahl: " + *args.Count);
    split.Texts.Count = *args.Count;
    split.Lead = TSizeLead::Count;
  } else {
    // The size rule reads the argument here, so that a refusal names the
    // text as typed; the field's rule then sees its bytes.
    const std::optional<int64_t> bytes =
        SizeArgumentOrRefuse(args.Size.value_or(kSizePresets[0].Label), ui);
    // The refusal has already been reported through Ui, so the caller only has to stop.
    if (!bytes) return std::nullopt;
    // The size is stored as its decimal byte count; "5M", for example, becomes the digits of its
    // bytes. RunStdinSplit reads it back from here.
    split.Texts.Size = std::to_string(*bytes);
  }
  TOptions options;
  options.KdmFile = !args.NoKdm;
  options.Checksums = args.Checksums;
  options.ShellScript = args.ShellScript;
  options.Recovery = args.Recovery;
  split.Input.Members = SplitMembersOf(options, !args.NoBat);
  return split;
}

// Has to run after the source's size is known. The returned sizing fills both the part size and
// the count, whichever one led.
bool SizeSplit(TCliSplit& split, int64_t srcSize, TInteraction& ui) {
  const TPartSizing sizing = SplitSizing(srcSize, split.Texts, split.Lead, ui);
  split.Input.PartSize = sizing.PartSize;
  split.Input.PartCount = sizing.PartCount;
  return !sizing.CountRefused;
}

}  // namespace kardomel
