#include "app/cli/cli_commands.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "app/cli/cli_args.h"
#include "app/cli/cli_delivery.h"
#include "app/cli/cli_recovery.h"
#include "app/cli/cli_zip.h"
#include "app/cli/console_interaction.h"
#include "engine/join.h"
#include "engine/join_prepare.h"
#include "engine/selection.h"
#include "engine/set_verify.h"
#include "engine/split.h"
#include "support/path_names.h"
#include "support/paths.h"

namespace kardomel {

std::string CliUsage() {
  return "Aufruf:\n"
         "  kardomel-cli split [--size GRÖSSE] [--count N] [--dest ORDNER] [--no-kdm] [--no-bat]\n"
         "                     [--checksums] [--sh] [--recovery PROZENT]\n"
         "                     [--yes] DATEI\n"
         "  kardomel-cli join  [--ext ENDUNG] [--dest ORDNER] [--delete] [--yes] DATEI\n" +
         ZipUsage() + DeliveryUsage() +
         "\n"
         "split teilt DATEI in Teildateien DATEI.001, DATEI.002 ...\n"
         "  --size GRÖSSE  Teilgröße: Bytes (1456128), Vorgabe (\"E-Mail 5MB\") oder Zahl mit\n"
         "                 MB/GB (700MB, 4GB); ohne --size und --count: 3.5\" HD 1,44MB\n"
         "  --count N      Anzahl der Teile; die Größe wird daraus berechnet\n"
         "  --dest ORDNER  Teile in diesen Ordner statt neben die Quelldatei\n"
         "  --no-kdm       keine KDM-Datei erzeugen\n"
         "  --no-bat       keine Batch-Datei erzeugen\n"
         "  --checksums    Prüfsummen erzeugen: DATEI.sha256 (für sha256sum -c) und DATEI.crc\n"
         "  --sh           Shell-Skript DATEI.sh erzeugen, das die Teile unter Linux und\n"
         "                 macOS zusammensetzt\n"
         "  --recovery PROZENT  Wiederherstellungsdaten (PAR2) DATEI.par2 und DATEI.vol*.par2\n"
         "                 erzeugen, mit denen verlorene oder beschädigte Teile bis zu PROZENT\n"
         "                 (1-100) der Datei wiederhergestellt werden\n"
         "kardomel-cli verify DATEI prüft einen Teilesatz (DATEI ist ein Teil oder die\n"
         "  KDM-Datei), ohne ihn zusammenzusetzen, und nennt den Zustand jedes Teils;\n"
         "  Exit-Code 0 nur, wenn alle Teile da sind und Prüfsummen das zeigen; mit\n"
         "  Wiederherstellungsdaten 5, wenn Teile fehlen oder beschädigt, aber reparierbar\n"
         "  sind, 6, wenn nicht.\n"
         "kardomel-cli repair DATEI stellt fehlende oder beschädigte Teile aus den\n"
         "  Wiederherstellungsdaten wieder her (DATEI ist ein Teil, die KDM- oder die\n"
         "  PAR2-Datei); Exit-Code 0, wenn der Teilesatz danach vollständig ist.\n"
         "join setzt die Teile wieder zusammen; DATEI ist ein Teil oder die KDM-Datei.\n"
         "  --ext ENDUNG   Dateiendung der Zieldatei, wenn keine KDM-Datei gelesen wird\n"
         "  --dest ORDNER  Zieldatei in diesen Ordner statt neben die Teile\n"
         "  --delete       Teildateien nach dem Kitten löschen\n"
         "  --yes          eine vorhandene Zieldatei ohne Rückfrage überschreiben\n" +
         ZipHelp() + DeliveryHelp() +
         "\n"
         "Exit-Codes: 0 fertig, 1 Fehler (auch: Teildateien nicht gelöscht, Quelldatei beim\n"
         "            Teilen geändert), 2 Aufruf, 3 Eingabe abgelehnt, 4 abgebrochen,\n"
         "            5 reparierbar, 6 nicht reparierbar (verify und repair)\n";
}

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

void CheckDestFolder(TEnv& env, const TCliArgs& args) {
  if (!args.Dest || env.IsFolder(*args.Dest) || env.IsFolder(*args.Dest + "/.")) return;
  if (env.IsRegularFile(*args.Dest))
    throw TUsageError("Das Ziel ist eine Datei, kein Ordner: " + *args.Dest);
  if (env.EntryExists(*args.Dest)) throw TUsageError("Das Ziel ist kein Ordner: " + *args.Dest);
  throw TUsageError("Zielordner nicht gefunden: " + *args.Dest);
}

int RunSplitCommand(const TCliArgs& args, TEnv& env, TConsoleInteraction& ui,
                    const TCliStreams& streams) {
  const std::string source = AbsolutePath(args.File);
  const bool zip = ZipRequested(args.Files, args.Zip, env);
  if (!zip && (!env.EntryExists(source) || env.IsFolder(source)))
    throw TUsageError("Datei nicht gefunden: " + args.File);
  CheckDestFolder(env, args);
  std::optional<TCliSplit> split = SplitOfArgs(args, ui);
  if (!split) return kExitRefused;
  TSplitInput& input = split->Input;
  input.SourcePath = source;
  input.SameDir = !args.Dest;
  if (args.Dest) input.DestFolder = AbsolutePath(*args.Dest);
  if (zip)
    return RunZipSplitCommand(args.Files, args.Zip, args.Yes, input, split->Texts, split->Lead, env,
                              ui, streams);
  if (!SizeSplit(*split, env.EntrySize(input.SourcePath), ui)) return kExitRefused;
  const TSplitResult result = RunSplit(input, env, ui);
  // The set of a source that changed meanwhile is kept, but a script must
  // learn that it may not match the file.
  if (result.Outcome == TOutcome::Done && result.SourceChanged) return kExitError;
  return ExitCodeOf(result.Outcome);
}

int RunJoinCommand(const TCliArgs& args, TEnv& env, TConsoleInteraction& ui) {
  const std::string path = AbsolutePath(args.File);
  if (ClassifySelection(ExtractFileName(path), env.IsFolder(path)) != TSelectionMode::Join)
    throw TUsageError("Keine Teildatei und keine KDM-Datei: " + args.File);
  CheckDestFolder(env, args);
  TJoinInput input = PrepareJoin(env, ui, path, args.Ext.value_or(""));
  input.SameDir = !args.Dest;
  if (args.Dest) input.DestFolder = AbsolutePath(*args.Dest);
  input.DeleteParts = args.Delete;
  const TJoinResult result = RunJoin(input, env, ui);
  // A script that asked for --delete must learn that parts are left.
  if (result.Outcome == TOutcome::Done && !result.NotDeleted.empty()) return kExitError;
  return ExitCodeOf(result.Outcome);
}

const char* StateText(TPartState state) {
  switch (state) {
    case TPartState::Verified:
      return "in Ordnung";
    case TPartState::SizeFits:
      return "vorhanden, Größe passt (keine Prüfsumme)";
    case TPartState::Missing:
      return "fehlt";
    case TPartState::Damaged:
      return "beschädigt";
  }
  return "";
}

int RunVerifyCommand(const TCliArgs& args, TEnv& env, FILE* out, FILE* err) {
  const std::string path = AbsolutePath(args.File);
  if (ClassifySelection(ExtractFileName(path), env.IsFolder(path)) != TSelectionMode::Join)
    throw TUsageError("Keine Teildatei und keine KDM-Datei: " + args.File);
  // Recovery data check every slice and tell whether the set can be repaired.
  if (const std::optional<int> code = RunRecoveryVerify(env, path, out, err)) return *code;
  const TSetReport report = VerifySet(env, path);
  for (const TPartReport& part : report.Parts) {
    std::fprintf(out, "%s: %s", part.Name.c_str(), StateText(part.State));
    if (!part.Why.empty()) std::fprintf(out, " (%s)", ConsoleText(part.Why).c_str());
    std::fputc('\n', out);
  }
  if (!report.MissingThrough.empty())
    std::fprintf(out, "weitere Teile bis %s: fehlen\n", report.MissingThrough.c_str());
  if (!report.WholeName.empty() && report.Whole != TWholeState::NotChecked) {
    std::fprintf(out, "%s (ganze Datei): %s", report.WholeName.c_str(),
                 report.Whole == TWholeState::Verified ? "in Ordnung" : "beschädigt");
    if (!report.WholeWhy.empty()) std::fprintf(out, " (%s)", report.WholeWhy.c_str());
    std::fputc('\n', out);
  }
  if (report.Fault)
    std::fprintf(err, "%s\n%s\n", ConsoleText(report.Fault->Instruction).c_str(),
                 ConsoleText(report.Fault->Content).c_str());
  if (!report.Unusable.empty())
    std::fprintf(err, "%s\nDer Teilesatz gilt deshalb als nicht geprüft.\n",
                 ConsoleText(report.UnusableText).c_str());
  if (!report.IncompleteList.empty())
    std::fprintf(err,
                 "%s nennt nicht alle Teile; die übrigen sind nur an ihrer Größe und an der "
                 "Prüfsumme der ganzen Datei geprüft, wo es eine gibt.\n",
                 report.IncompleteList.c_str());
  if (!report.CountChecked && !report.Fault) {
    if (!report.IncompleteList.empty() || !report.Unusable.empty())
      std::fprintf(err,
                   "Anzahl der Teile nicht geprüft: die Teile wurden gezählt, bis eine "
                   "Nummer fehlte.\n");
    else
      std::fprintf(err,
                   "Anzahl der Teile nicht geprüft: es gibt weder eine KDM-Datei noch eine "
                   "Prüfsummendatei.\n");
  }
  if (report.Proven && !report.Fault) {
    std::fprintf(out, "Alle %zu Teile sind vorhanden und in Ordnung.\n", report.Parts.size());
    return kExitDone;
  }
  if (!report.Fault && report.Whole == TWholeState::NotChecked && report.Unusable.empty() &&
      std::all_of(report.Parts.begin(), report.Parts.end(),
                  [](const TPartReport& part) { return part.State == TPartState::SizeFits; }))
    std::fprintf(err, "Ohne Prüfsummendatei lässt sich der Inhalt der Teile nicht prüfen.\n");
  return kExitError;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, TEnv& env, const TCliStreams& streams) {
  if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
    std::fputs(CliUsage().c_str(), streams.Out);
    return kExitDone;
  }
  if (!args.empty() && args[0] == "integrate") return RunIntegrateCli(args, streams);
  TCliArgs parsed;
  try {
    parsed = ParseArgs(args);
  } catch (const TUsageError& error) {
    std::fprintf(streams.Err, "kardomel-cli: %s\n\n%s", error.Message.c_str(), CliUsage().c_str());
    return kExitUsage;
  }
  if (parsed.Command == "send") return RunSendCli(parsed, env, streams);
  TConsoleOptions options;
  options.Interactive = streams.Interactive;
  options.ShowProgress = streams.ShowProgress;
  options.OverwriteYes = parsed.Yes;
  options.Interrupted = streams.Interrupted;
  TConsoleInteraction ui(env, options, streams.In, streams.Out, streams.Err);
  try {
    if (parsed.Command == "verify") return RunVerifyCommand(parsed, env, streams.Out, streams.Err);
    if (parsed.Command == "repair")
      return RunRepairCommand(env, AbsolutePath(parsed.File), streams.Out, streams.Err);
    const int code = parsed.Command == "split" ? RunSplitCommand(parsed, env, ui, streams)
                                               : RunJoinCommand(parsed, env, ui);
    // A stopped split names itself what it removed and what stays.
    const bool splitReports =
        parsed.Command == "split" && !ZipRequested(parsed.Files, parsed.Zip, env);
    if (code == kExitCancelled && ui.CancelRequested() && !splitReports)
      std::fputs("Abgebrochen: die unvollständige Datei wurde entfernt.\n", streams.Err);
    return code;
  } catch (const TUsageError& error) {
    std::fprintf(streams.Err, "kardomel-cli: %s\n", error.Message.c_str());
    return kExitUsage;
  } catch (const std::exception& error) {
    ui.ShowError(error.what());
    return kExitError;
  }
}

}  // namespace kardomel
