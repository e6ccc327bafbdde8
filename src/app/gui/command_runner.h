// SPDX-License-Identifier: GPL-3.0-or-later
// TCommandRunner: how the window runs each of its commands (split, join,
// split-and-send, zip-then-split). The command runs and enters the busy
// state through the window's interaction; its outcome is answered for (a
// refusal focuses its field, a command done shows the folder it wrote
// into); then the window leaves the busy state and shows the disks as the
// command left them. A failure is shown under "Fehlermeldung!".
//
// A command that has run longer than a few seconds and then says something
// (its closing report, its failure, a question it waits on) while the
// window is not the active one says it as a desktop notification too: the
// user who went to another window while it ran learns that it ended.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <chrono>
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
  // The window's interaction must exist already: its messages are watched.
  explicit TCommandRunner(TFrmMain& window);

  // Runs Command and answers for its outcome. False when it ended in an
  // error or was cancelled.
  // Phase names what runs ("Teilen…") in the status bar meanwhile.
  bool Run(const QString& phase, const std::function<TCommandOutcome()>& command);
  // The end of every command: idle again, the cancel button hidden, lists
  // and free space refreshed, gauge and status cleared; a stop signal that
  // came meanwhile ends the program now.
  void Finish();
  // How long a command runs before what it says is worth a notification
  // (tests shorten it).
  void SetNotifyAfter(std::chrono::milliseconds time) { notifyAfter_ = time; }

 private:
  void AnswerFor(const TCommandOutcome& outcome);
  // A message of the running command, passed to the desktop when the
  // command has run long enough and the window is not the active one.
  void NotifyIfAway(const std::string& instruction, const std::string& content);

  TFrmMain& window_;
  QElapsedTimer running_;  // since the running command began; invalid between commands
  std::chrono::milliseconds notifyAfter_{std::chrono::seconds(10)};
};

}  // namespace kardomel
