// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_delivery.h"

#include <optional>

#include "app/cli/cli_args.h"
#include "app/cli/cli_help.h"
#include "app/cli/console_interaction.h"
#include "delivery/desktop/shell_integration.h"
#include "delivery/launcher.h"
#include "delivery/mail/send.h"
#include "support/paths.h"

namespace kardomel {

namespace {

// Checks that the source names an existing entry that is not a folder, reads the split from the
// arguments, sizes it by the file's byte count, and then hands everything to RunSend. A
// TUsageError thrown before the try block reaches RunSendCli. Any std::exception from RunSend is
// shown through ui and ends with exit code 1.
int RunSendCommand(const TCliArgs& args, TEnv& env, const TCliStreams& streams) {
  const TConsoleOptions options = ConsoleOptionsOf(args, streams);
  TConsoleInteraction ui(env, options, streams.In, streams.Out, streams.Err);
  const std::string source = AbsolutePath(args.File);
  // A missing path or a folder is a call error, not a runtime error, so it is thrown and
  // RunSendCli turns it into the usage exit code.
  if (!env.EntryExists(source) || env.IsFolder(source))
    throw TUsageError("Datei nicht gefunden: " + args.File);
  std::optional<TCliSplit> split = SplitOfArgs(args, ui);
  // No split means the arguments were refused through ui, for example a size text that is not a
  // size, so the exit code is 3.
  if (!split) return kExitRefused;
  split->Input.SourcePath = source;
  // The split is sized against the source's current byte count; a refusal also ends with exit code
  // 3.
  if (!SizeSplit(*split, env.EntrySize(source), ui)) return kExitRefused;
  TSendInput input;
  input.Split = split->Input;
  // --quiet drops the listing; a closing warning on stderr still names each
  // message not handed over and the folder holding the parts.
  const bool quiet = args.Quiet;
  // Called once for each message. Status 0 means the message was handed over; any other status is
  // worded by HandOverFailureText. The lambda captures streams by reference, so it may only run
  // while this call is active, as it does inside RunSend.
  input.OnMessage = [&streams, quiet](const TMailMessage& message, int status) {
    if (quiet) return;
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
    if (!result.Folder.empty() && !quiet)
      std::fprintf(streams.Out, "Ordner: %s\n", result.Folder.c_str());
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

// args[0] is the command word itself, so the scan starts at 1. The first "on" or "off" sets the
// state and a second one is rejected: "integrate on off" throws at "off". --help returns at once,
// but only if it comes before an argument that throws.
int RunIntegrateCommand(const std::vector<std::string>& args, const TCliStreams& streams) {
  std::optional<bool> on;
  std::string program;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(IntegrateHelp().c_str(), streams.Out);
      return kExitDone;
    }
    if (args[i] == "--program") {
      // --program as the last argument has no value to take.
      if (i + 1 >= args.size()) throw TUsageError("Wert fehlt für --program");
      program = AbsolutePath(args[++i]);
    } else if ((args[i] == "on" || args[i] == "off") && !on) {
      on = args[i] == "on";
    } else {
      throw TUsageError("integrate erwartet on oder off: " + args[i]);
    }
  }
  if (!on) throw TUsageError("integrate erwartet on oder off.");
  // Without --program, the program entered is the kardomel file in this program's own folder.
  if (program.empty()) program = ProgramBesideThis();
  TPosixLauncher launcher;
  // ProgramMissing ends with exit code 3. Failed, and any value not listed, falls through to the
  // message below and exit code 1.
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

// Turns the usage errors of send into UsageFailure's one-line message on Err and the usage exit
// code.
int RunSendCli(const TCliArgs& args, TEnv& env, const TCliStreams& streams) {
  try {
    return RunSendCommand(args, env, streams);
  } catch (const TUsageError& error) {
    return UsageFailure(error, streams.Err);
  }
}

// Does the same for integrate, whose arguments are scanned by hand here and not through the option
// table.
int RunIntegrateCli(const std::vector<std::string>& args, const TCliStreams& streams) {
  try {
    return RunIntegrateCommand(args, streams);
  } catch (const TUsageError& error) {
    return UsageFailure(error, streams.Err);
  }
}

}  // namespace kardomel
