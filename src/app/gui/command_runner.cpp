// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/command_runner.h"

#include <QLabel>

#include "app/gui/frm_main.h"
#include "app/gui/led_gauge.h"
#include "app/gui/shell_view.h"
#include "app/gui/window_interaction.h"
#include "ui/desktop_notifier.h"
#include "ui/qt_text.h"

namespace kardomel {

TCommandRunner::TCommandRunner(TFrmMain& window) : window_(window) {
  window_.FInteraction->SetMessageHandler(
      [this](const std::string& instruction, const std::string& content) {
        NotifyIfAway(instruction, content);
      });
}

bool TCommandRunner::Run(const QString& phase, const std::function<TCommandOutcome()>& command) {
  running_.start();
  // Until the failure of the command has been shown, which Guarded does.
  struct TEnded {
    QElapsedTimer& timer;
    ~TEnded() { timer.invalidate(); }
  } ended{running_};
  window_.FPhase = phase;
  window_.LblPhase->setText(phase);
  bool cancelled = false;
  const bool completed = window_.Guarded([&] {
    TCommandOutcome outcome;
    try {
      outcome = command();
    } catch (...) {
      if (window_.FBusy) Finish();
      throw;
    }
    cancelled = outcome.Outcome == TOutcome::Cancelled;
    AnswerFor(outcome);
    if (window_.FBusy) Finish();
  });
  return completed && !cancelled;
}

void TCommandRunner::NotifyIfAway(const std::string& instruction, const std::string& content) {
  if (!running_.isValid() || window_.isActiveWindow()) return;
  if (running_.nsecsElapsed() <=
      std::chrono::duration_cast<std::chrono::nanoseconds>(notifyAfter_).count())
    return;
  NotifyDesktop(ToQString(instruction), MessageLines(content));
}

void TCommandRunner::AnswerFor(const TCommandOutcome& outcome) {
  if (outcome.Outcome == TOutcome::Refused) window_.FocusField(outcome.Focus);
  if (outcome.Outcome != TOutcome::Done) return;
  if (outcome.ClearSelection) window_.LstSrc->clearSelection();
  if (!outcome.WrittenFolder.empty()) window_.TreeDst->SetSelectedPathName(outcome.WrittenFolder);
}

void TCommandRunner::Finish() {
  TFrmMain& w = window_;
  w.ShowCancelButton(false);
  // Cleared first: the idle window may name a join's target there.
  w.Gauge->SetProgress(0);
  w.LblStatus->clear();
  w.FPhase.clear();
  w.LblPhase->clear();
  w.Guarded([&w] { w.SetIdle(true); });
  // Both lists and both free-space labels show the disk as the command left
  // it, also where the folder watcher misses a change (a file replaced by a
  // rename keeps the size it had while it was written).
  w.BtnAktualisierenClick();
  w.ShowFreeSpaces();
  w.LstSrc->viewport()->update();
  // A stop signal came during the command, which has now cleaned up.
  if (const int signal = w.FPendingSignal; signal != 0) {
    w.FPendingSignal = 0;
    w.EndBySignal(signal);
  }
}

}  // namespace kardomel
