// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_commands.h"

#include <unistd.h>

#include <memory>
#include <optional>

#include "app/cli/cli_args.h"
#include "app/cli/cli_delivery.h"
#include "app/cli/cli_help.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_recovery.h"
#include "app/cli/cli_verify.h"
#include "app/cli/cli_zip.h"
#include "app/cli/console_interaction.h"
#include "engine/join.h"
#include "engine/join_prepare.h"
#include "engine/pipe_stream.h"
#include "engine/selection.h"
#include "engine/split.h"
#include "engine/stream_split.h"
#include "support/numbers.h"
#include "support/path_names.h"
#include "support/paths.h"

namespace kardomel {

// A value outside the three listed cases falls through to kExitError.
int ExitCodeOf(TOutcome outcome) {
  switch (outcome) {
    case TOutcome::Done:
      return kExitDone;
    case TOutcome::Refused:
      return kExitRefused;
    case TOutcome::Cancelled:
      return kExitCancelled;
  }
  return kExitError;
}

namespace {

// Returns at once when no destination was given or when either folder probe succeeds. Otherwise
// the messages tell apart an existing regular file, some other existing entry, and nothing at all.
void CheckDestFolder(TEnv& env, const std::optional<std::string>& dest) {
  if (!dest || env.IsFolder(*dest) || env.IsFolder(*dest + "/.")) return;
  if (env.IsRegularFile(*dest)) throw TUsageError("Das Ziel ist eine Datei, kein Ordner: " + *dest);
  if (env.EntryExists(*dest)) throw TUsageError("Das Ziel ist kein Ordner: " + *dest);
  throw TUsageError("Zielordner nicht gefunden: " + *dest);
}

// /dev and /proc hold devices and the kernel's view, never parts: a source
// given as /dev/stdin or /proc/self/fd/0 must not put its parts there.
void RefuseSystemFolder(const std::string& folder) {
  // The test is a prefix test on AddBackslash of the folder, against each of the three system
  // prefixes.
  for (const char* system : {"/dev/", "/proc/", "/sys/"}) {
    if (AddBackslash(folder).rfind(system, 0) == 0)
      throw TUsageError("In " + std::string(system) +
                        " werden keine Teile geschrieben; --dest ORDNER angeben oder - für die "
                        "Standardeingabe.");
  }
}

// Standard input has no known size. CheckFiles has already refused --count, so the size always
// leads, and the part size is taken straight from the size text without SizeSplit.
int RunStdinSplit(const TCliArgs& args, TEnv& env, TConsoleInteraction& ui,
                  const TCliStreams& streams) {
  const std::string name = *args.Name;
  // "", ".", ".." and any name holding '/' are refused, so the name can only be a file name within
  // the destination.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    throw TUsageError("--name nimmt einen Dateinamen ohne Ordner: " + name);
  CheckDestFolder(env, args.Dest);
  std::optional<TCliSplit> split = SplitOfArgs(args, ui);
  if (!split) return kExitRefused;
  TSplitInput& input = split->Input;
  // Without --dest, the name is resolved against the current folder. The derived folder is then
  // checked against /dev, /proc and /sys.
  input.SourcePath = args.Dest ? AddBackslash(AbsolutePath(*args.Dest)) + name : AbsolutePath(name);
  RefuseSystemFolder(ExtractFilePath(input.SourcePath));
  input.PartSize = StrToInt64Def(split->Texts.Size, 0);
  TPipeStream source(::fileno(streams.In), "Standardeingabe");
  return ExitCodeOf(RunStreamSplit(input, source, env, ui).Outcome);
}

int RunSplitCommand(const TCliArgs& args, TEnv& env, TConsoleInteraction& ui,
                    const TCliStreams& streams) {
  if (args.File == "-") return RunStdinSplit(args, env, ui, streams);
  const std::string source = AbsolutePath(args.File);
  // The zip decision comes first because zipped items may be folders or several files, which the
  // single-file existence check below would refuse.
  const bool zip = ZipRequested(args.Files, args.Zip, env);
  if (!zip && (!env.EntryExists(source) || env.IsFolder(source)))
    throw TUsageError("Datei nicht gefunden: " + args.File);
  CheckDestFolder(env, args.Dest);
  // Without --dest the parts go next to the source, so only then does the source's own folder
  // matter.
  if (!args.Dest) RefuseSystemFolder(ExtractFilePath(source));
  std::optional<TCliSplit> split = SplitOfArgs(args, ui);
  if (!split) return kExitRefused;
  TSplitInput& input = split->Input;
  input.SourcePath = source;
  input.SameDir = !args.Dest;
  if (args.Dest) input.DestFolder = AbsolutePath(*args.Dest);
  if (zip)
    return RunZipSplitCommand(args.Files, args.Zip, args.Yes, input, split->Texts, split->Lead, env,
                              ui, streams);
  // The source's current size drives the sizing. A refused count stops the command before anything
  // is written.
  if (!SizeSplit(*split, env.EntrySize(input.SourcePath), ui)) return kExitRefused;
  const TSplitResult result = RunSplit(input, env, ui);
  // The set of a source that changed meanwhile is kept, but a script must
  // learn that it may not match the file.
  if (result.Outcome == TOutcome::Done && result.SourceChanged) return kExitError;
  return ExitCodeOf(result.Outcome);
}

// --output FILE: a folder part is the destination folder, the rest the name;
// an existing folder or a trailing '/' is the folder alone.
void ApplyOutput(TEnv& env, const std::string& output, TJoinInput& input) {
  // For example, "--output out/film.mkv" gives the destination folder out and the name film.mkv.
  // "--output out/" or an existing folder gives the folder alone, and the name stays as
  // PrepareJoin set it.
  const std::string path = AbsolutePath(output);
  input.SameDir = false;
  if (output.back() == '/' || env.IsFolder(path) || env.IsFolder(path + "/.")) {
    CheckDestFolder(env, output);
    input.DestFolder = path;
    return;
  }
  const std::string folder = ExtractFilePath(path);
  CheckDestFolder(env, folder);
  input.DestFolder = folder;
  input.OutputName = ExtractFileName(path);
}

int RunJoinCommand(const TCliArgs& args, TEnv& env, TConsoleInteraction& ui,
                   const TCliStreams& streams) {
  const std::string path = AbsolutePath(args.File);
  // Only a selection classified as Join is accepted, which means a part file or a KDM file.
  if (ClassifySelection(ExtractFileName(path), env.IsFolder(path)) != TSelectionMode::Join)
    throw TUsageError("Keine Teildatei und keine KDM-Datei: " + args.File);
  CheckDestFolder(env, args.Dest);
  // As gzip -c does: the bytes of a file are no text for a terminal.
  if (args.Output == "-" && ::isatty(::fileno(streams.Out)) != 0)
    throw TUsageError(
        "Die Standardausgabe ist ein Terminal; bitte in eine Datei oder Pipe "
        "umleiten.");
  TJoinInput input = PrepareJoin(env, ui, path, args.Ext.value_or(""));
  input.SameDir = !args.Dest;
  if (args.Dest) input.DestFolder = AbsolutePath(*args.Dest);
  input.DeleteParts = args.Delete;
  std::unique_ptr<TPipeStream> pipe;
  // The buffered FILE is flushed before its descriptor is handed to TPipeStream, so text already
  // buffered goes out ahead of the rebuilt bytes. The unique_ptr keeps the stream alive until
  // RunJoin returns, since input.Output only points at it.
  if (args.Output == "-") {
    std::fflush(streams.Out);
    pipe = std::make_unique<TPipeStream>(::fileno(streams.Out), "Standardausgabe");
    input.Output = pipe.get();
  } else if (args.Output) {
    ApplyOutput(env, *args.Output, input);
  }
  const TJoinResult result = RunJoin(input, env, ui);
  if (result.OutputSpoiled) {
    std::fprintf(streams.Err,
                 "kardomel-cli: Die Ausgabe ist unvollständig oder beschädigt und darf nicht "
                 "verwendet werden.\n");
    // A spoiled output takes precedence over the other outcomes, but a cancellation keeps its own
    // exit code.
    return result.Outcome == TOutcome::Cancelled ? kExitCancelled : kExitError;
  }
  // A script that asked for --delete must learn that parts are left.
  if (result.Outcome == TOutcome::Done && !result.NotDeleted.empty()) return kExitError;
  return ExitCodeOf(result.Outcome);
}

int RunCommand(const TCliArgs& parsed, TEnv& env, const TCliStreams& streams) {
  const TConsoleOptions options = ConsoleOptionsOf(parsed, streams);
  // Standard output carrying the rebuilt file takes no report.
  FILE* reports = parsed.Output == "-" ? streams.Err : streams.Out;
  TConsoleInteraction ui(env, options, streams.In, reports, streams.Err);
  try {
    // verify and repair use the streams directly and not the console interaction.
    if (parsed.Command == "verify") return RunVerifyCommand(parsed, env, streams.Out, streams.Err);
    if (parsed.Command == "repair")
      return RunRepairCommand(env, AbsolutePath(parsed.File), streams.Out, streams.Err);
    const int code = parsed.Command == "split" ? RunSplitCommand(parsed, env, ui, streams)
                                               : RunJoinCommand(parsed, env, ui, streams);
    // A stopped split names itself what it removed and what stays; a join
    // into standard output has said that what went out is spoiled.
    const bool reported = parsed.Output == "-" ||
                          (parsed.Command == "split" &&
                           (parsed.File == "-" || !ZipRequested(parsed.Files, parsed.Zip, env)));
    // The message is added only when a cancel was actually requested and no other path has already
    // reported it.
    if (code == kExitCancelled && ui.CancelRequested() && !reported)
      std::fputs("Abgebrochen: die unvollständige Datei wurde entfernt.\n", streams.Err);
    return code;
  } catch (const TUsageError& error) {
    return UsageFailure(error, streams.Err);
  } catch (const std::exception& error) {
    ui.ShowError(error.what());
    return kExitError;
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, TEnv& env, const TCliStreams& streams) {
  const std::string first = args.empty() ? "" : args[0];
  // These words are checked before ParseArgs, so they need no command and no files.
  if (first == "help" || first == "--help" || first == "-h") {
    std::fputs(CliUsage().c_str(), streams.Out);
    return kExitDone;
  }
  if (first == "--version" || first == "-V") {
    std::fputs(VersionText().c_str(), streams.Out);
    return kExitDone;
  }
  // integrate bypasses the parser and receives the raw arguments.
  if (first == "integrate") return RunIntegrateCli(args, streams);
  TCliArgs parsed;
  try {
    parsed = ParseArgs(args);
  } catch (const TUsageError& error) {
    return UsageFailure(error, streams.Err);
  }
  if (parsed.Help) {
    std::fputs(CommandHelp(CliCommandOf(parsed.Command)).c_str(), streams.Out);
    return kExitDone;
  }
  // send runs apart from RunCommand and its shared console interaction.
  if (parsed.Command == "send") return RunSendCli(parsed, env, streams);
  return RunCommand(parsed, env, streams);
}

int UsageFailure(const TUsageError& error, FILE* err) {
  // The message is followed by the pointer to further help. Every usage failure ends with
  // kExitUsage.
  std::fprintf(err, "kardomel-cli: %s\n%s\n", error.Message.c_str(), kMoreHelp);
  return kExitUsage;
}

TConsoleOptions ConsoleOptionsOf(const TCliArgs& args, const TCliStreams& streams) {
  TConsoleOptions options;
  options.Interactive = streams.Interactive;
  // --quiet turns progress off even when the streams would show it.
  options.ShowProgress = streams.ShowProgress && !args.Quiet;
  options.Quiet = args.Quiet;
  options.OverwriteYes = args.Yes;
  // Ctrl+C, SIGTERM and SIGHUP stop the command after the current block.
  options.Interrupted = streams.Interrupted;
  return options;
}

}  // namespace kardomel
