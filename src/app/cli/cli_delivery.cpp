#include "app/cli/cli_delivery.h"

#include <optional>

#include "app/cli/cli_args.h"
#include "app/cli/console_interaction.h"
#include "delivery/desktop/shell_integration.h"
#include "delivery/launcher.h"
#include "delivery/mail/send.h"
#include "support/paths.h"

namespace kardomel {

std::string DeliveryUsage() {
  return "  kardomel-cli send  [--size GRÖSSE] [--count N] [--no-kdm] [--no-bat]\n"
         "                     [--checksums] [--sh] DATEI\n"
         "  kardomel-cli integrate on|off [--program PROGRAMM]\n";
}

std::string DeliveryHelp() {
  return "send teilt DATEI in einen eigenen Ordner im temporären Verzeichnis und übergibt\n"
         "  jede Teildatei in einer eigenen Nachricht an das E-Mail-Programm (xdg-email),\n"
         "  die letzte mit Batch- und KDM-Datei (und Prüfsummen und Shell-Skript, wenn\n"
         "  erzeugt); Optionen wie bei split. Exit-Code 1, wenn eine Nachricht nicht\n"
         "  übergeben wurde (kein E-Mail-Programm) oder sich DATEI beim Teilen geändert\n"
         "  hat; die Teile bleiben im Ordner.\n"
         "integrate on|off richtet die Verknüpfung für den Benutzer ein oder entfernt sie:\n"
         "  KDM-Dateien öffnen mit Kardomel, \"Senden an\" in den Dateimanagern.\n"
         "  --program PROGRAMM  das einzutragende Programm (Vorgabe: kardomel neben\n"
         "                      kardomel-cli)\n";
}

namespace {

// The usage errors of these commands are followed by the usage text.
int UsageFailure(const TUsageError& error, const TCliStreams& streams) {
  std::fprintf(streams.Err, "kardomel-cli: %s\n\n%s", error.Message.c_str(), CliUsage().c_str());
  return kExitUsage;
}

int RunSendCommand(const TCliArgs& args, TEnv& env, const TCliStreams& streams) {
  TConsoleOptions options;
  options.Interactive = streams.Interactive;
  options.ShowProgress = streams.ShowProgress;
  // Ctrl+C, SIGTERM and SIGHUP stop the send as they stop a split.
  options.Interrupted = streams.Interrupted;
  TConsoleInteraction ui(env, options, streams.In, streams.Out, streams.Err);
  const std::string source = AbsolutePath(args.File);
  if (!env.EntryExists(source) || env.IsFolder(source))
    throw TUsageError("Datei nicht gefunden: " + args.File);
  std::optional<TCliSplit> split = SplitOfArgs(args, ui);
  if (!split) return kExitRefused;
  split->Input.SourcePath = source;
  if (!SizeSplit(*split, env.EntrySize(source), ui)) return kExitRefused;
  TSendInput input;
  input.Split = split->Input;
  input.OnMessage = [&streams](const TMailMessage& message, int status) {
    if (status == 0)
      std::fprintf(streams.Out, "Übergeben: %s\n", message.Subject.c_str());
    else
      std::fprintf(streams.Out, "Nicht übergeben: %s (%s)\n", message.Subject.c_str(),
                   HandOverFailureText(status).c_str());
    for (const std::string& file : message.Attachments)
      std::fprintf(streams.Out, "  %s\n", file.c_str());
  };
  TPosixLauncher launcher;
  try {
    const TSendResult result = RunSend(input, env, ui, launcher);
    if (!result.Folder.empty()) std::fprintf(streams.Out, "Ordner: %s\n", result.Folder.c_str());
    // A script must learn that a part did not reach the mail client, or
    // that the parts may not match the file.
    if (result.Outcome == TOutcome::Done && (!result.Failures.empty() || result.SourceChanged))
      return kExitError;
    return ExitCodeOf(result.Outcome);
  } catch (const std::exception& error) {
    ui.ShowError(error.what());
    return kExitError;
  }
}

// The desktop program beside this one: what the file manager should start.
std::string ProgramBesideThis() { return ProgramFolder("") + "kardomel"; }

int RunIntegrateCommand(const std::vector<std::string>& args, const TCliStreams& streams) {
  std::optional<bool> on;
  std::string program;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--program") {
      if (i + 1 >= args.size()) throw TUsageError("Wert fehlt für --program");
      program = AbsolutePath(args[++i]);
    } else if ((args[i] == "on" || args[i] == "off") && !on) {
      on = args[i] == "on";
    } else {
      throw TUsageError("integrate erwartet on oder off: " + args[i]);
    }
  }
  if (!on) throw TUsageError("integrate erwartet on oder off.");
  if (program.empty()) program = ProgramBesideThis();
  TPosixLauncher launcher;
  switch (ApplyShellIntegration(*on, program, launcher)) {
    case TIntegrationOutcome::Done:
      return kExitDone;
    case TIntegrationOutcome::ProgramMissing:
      // An entry for a missing program would be a menu item that does nothing.
      std::fprintf(streams.Err,
                   "kardomel-cli: Das Programm %s ist nicht vorhanden; die Verknüpfung wird nicht "
                   "eingerichtet.\n",
                   program.c_str());
      return kExitRefused;
    case TIntegrationOutcome::Failed:
      break;
  }
  std::fprintf(streams.Err, "kardomel-cli: Die Verknüpfung konnte nicht vollständig %s werden.\n",
               *on ? "eingerichtet" : "entfernt");
  return kExitError;
}

}  // namespace

int RunSendCli(const TCliArgs& args, TEnv& env, const TCliStreams& streams) {
  try {
    return RunSendCommand(args, env, streams);
  } catch (const TUsageError& error) {
    return UsageFailure(error, streams);
  }
}

int RunIntegrateCli(const std::vector<std::string>& args, const TCliStreams& streams) {
  try {
    return RunIntegrateCommand(args, streams);
  } catch (const TUsageError& error) {
    return UsageFailure(error, streams);
  }
}

}  // namespace kardomel
