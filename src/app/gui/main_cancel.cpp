// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a running split or join: Escape or the "Abbrechen" button of the
// status bar, the only input the window takes while it is busy, or SIGTERM
// and SIGHUP, which then end the program. The engine asks for the request
// between two blocks of its copy and cleans up itself.
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <csignal>

#include "app/gui/frm_main.h"

namespace kardomel {

void TFrmMain::CreateCancelButton() {
  BtnCancel = new QPushButton(QStringLiteral("Abbrechen"));
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  BtnCancel->setToolTip(QStringLiteral("Vorgang nach dem laufenden Block abbrechen (Esc)"));
  // The focus stays where it was; Escape works from anywhere in the window.
  BtnCancel->setFocusPolicy(Qt::NoFocus);
  BtnCancel->hide();
  statusBar()->addPermanentWidget(BtnCancel);
  connect(BtnCancel, &QPushButton::clicked, this, [this] { RequestCancel(); });
}

void TFrmMain::ShowCancelButton(bool busy) {
  FCancelRequested = false;
  BtnCancel->setEnabled(true);
  BtnCancel->setVisible(busy);
}

void TFrmMain::RequestCancel() {
  if (!FBusy) return;
  FCancelRequested = true;
  BtnCancel->setEnabled(false);  // asked once; the copy stops at the next block
}

void TFrmMain::StopOnSignal(int signal) {
  if (!FBusy) {
    EndBySignal(signal);
    return;
  }
  // The command runner ends the program once the command has cleaned up.
  FPendingSignal = signal;
  RequestCancel();
}

void TFrmMain::EndBySignal(int signal) {
  if (FSignalEnd) {
    FSignalEnd(signal);
    return;
  }
  // The handler was used once; the default action ends the program.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool TFrmMain::TakesInputWhileBusy(QObject* watched, QEvent* event) {
  if (watched == BtnCancel) return BtnCancel->isEnabled();
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    RequestCancel();
  return false;
}

}  // namespace kardomel
