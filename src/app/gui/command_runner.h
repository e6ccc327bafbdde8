// SPDX-License-Identifier: GPL-3.0-or-later
// TCommandRunner: how the window runs each of its commands (split, join,
// split-and-send, zip-then-split). The command runs and enters the busy
// state through the window's interaction; its outcome is answered for (a
// refusal focuses its field, a command done shows the folder it wrote
// into); then the window leaves the busy state and shows the disks as the
// command left them. A failure is shown under "Fehlermeldung!".
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "engine/command.h"

namespace kardomel {

class TFrmMain;

// What the window does after a command, from the command's result.
struct TCommandOutcome {
  TCommandOutcome() = default;
  TCommandOutcome(TOutcome outcome, TField focus) : Outcome(outcome), Focus(focus) {}

  TOutcome Outcome = TOutcome::Done;
  TField Focus = TField::None;  // for a refusal
  // After Done: the folder the destination tree goes to (empty: it stays).
  std::string WrittenFolder;
  // After Done: the source list's selection is dropped (a join used it up).
  bool ClearSelection = false;
};

class TCommandRunner {
 public:
  explicit TCommandRunner(TFrmMain& window) : window_(window) {}

  // Runs Command and answers for its outcome. False when it ended in an
  // error or was cancelled.
  // Phase names what runs ("Teilen…") in the status bar meanwhile.
  bool Run(const QString& phase, const std::function<TCommandOutcome()>& command);
  // The end of every command: idle again, the cancel button hidden, lists
  // and free space refreshed, gauge and status cleared; a stop signal that
  // came meanwhile ends the program now.
  void Finish();

 private:
  void AnswerFor(const TCommandOutcome& outcome);

  TFrmMain& window_;
};

}  // namespace kardomel
