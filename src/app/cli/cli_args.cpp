#include "app/cli/cli_args.h"

#include <climits>

#include "app/cli/cli_size.h"
#include "delivery/options.h"
#include "engine/part_size.h"
#include "support/numbers.h"

namespace kardomel {
namespace {

int RecoveryPercentOf(const std::string& text) {
  const int64_t percent = StrToInt64Def(text, 0);
  if (percent < 1 || percent > 100)
    throw TUsageError("--recovery erwartet einen Prozentsatz von 1 bis 100: " + text);
  return static_cast<int>(percent);
}

}  // namespace

TCliArgs ParseArgs(const std::vector<std::string>& args) {
  TCliArgs parsed;
  if (args.empty()) throw TUsageError("Befehl fehlt.");
  parsed.Command = args[0];
  if (parsed.Command != "split" && parsed.Command != "send" && parsed.Command != "join" &&
      parsed.Command != "verify" && parsed.Command != "repair")
    throw TUsageError("Unbekannter Befehl: " + parsed.Command);
  const bool split = parsed.Command == "split";
  const bool cut = split || parsed.Command == "send";
  const bool join = parsed.Command == "join";
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw TUsageError("Wert fehlt für " + arg);
      return args[++i];
    };
    if (cut && arg == "--size")
      parsed.Size = value();
    else if (cut && arg == "--count")
      parsed.Count = value();
    else if (cut && arg == "--no-kdm")
      parsed.NoKdm = true;
    else if (cut && arg == "--no-bat")
      parsed.NoBat = true;
    else if (cut && arg == "--checksums")
      parsed.Checksums = true;
    else if (cut && arg == "--sh")
      parsed.ShellScript = true;
    else if (cut && arg == "--recovery")
      parsed.Recovery = RecoveryPercentOf(value());
    else if (join && arg == "--ext")
      parsed.Ext = value();
    else if (join && arg == "--delete")
      parsed.Delete = true;
    else if ((split || join) && arg == "--dest")
      parsed.Dest = value();
    else if ((split || join) && arg == "--yes")
      parsed.Yes = true;
    else if (split && TakeZipOption(arg, value, parsed.Zip))
      continue;
    else if (arg == "--" && parsed.Command != "send") {
      if ((!split && i + 2 != args.size()) || !parsed.File.empty())
        throw TUsageError("Genau eine DATEI angeben.");
      parsed.Files.insert(parsed.Files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      if (!parsed.Files.empty()) parsed.File = parsed.Files[0];
      break;
    } else if (arg.size() > 1 && arg[0] == '-')
      throw TUsageError("Unbekannte Option: " + arg);
    else if (!split && !parsed.File.empty())
      throw TUsageError("Genau eine DATEI angeben.");
    else {
      if (parsed.File.empty()) parsed.File = arg;
      parsed.Files.push_back(arg);
    }
  }
  if (parsed.File.empty()) throw TUsageError("DATEI fehlt.");
  if (parsed.Size && parsed.Count) throw TUsageError("--size und --count schließen sich aus.");
  return parsed;
}

std::optional<TCliSplit> SplitOfArgs(const TCliArgs& args, TInteraction& ui) {
  TCliSplit split;
  if (args.Count) {
    // A count beyond 32 bits would wrap around in the count field; on a
    // command line it is a typing error.
    const int64_t count = StrToInt64Def(*args.Count, 0);
    if (count > INT32_MAX || count < INT32_MIN)
      throw TUsageError("Ungültige Anzahl: " + *args.Count);
    split.Texts.Count = *args.Count;
    split.Lead = TSizeLead::Count;
  } else {
    // The command line also takes "700MB" and "4GB"; the field's rule then
    // sees the bytes.
    const std::optional<int64_t> bytes =
        SizeArgumentOrRefuse(args.Size.value_or(kSizePresets[0].Label), ui);
    if (!bytes) return std::nullopt;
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

bool SizeSplit(TCliSplit& split, int64_t srcSize, TInteraction& ui) {
  const TPartSizing sizing = SplitSizing(srcSize, split.Texts, split.Lead, ui);
  split.Input.PartSize = sizing.PartSize;
  split.Input.PartCount = sizing.PartCount;
  return !sizing.CountRefused;
}

}  // namespace kardomel
