// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace kardomel::test {

void OnModal(std::function<void(QDialog&)> action) {
  // Both timers outlive this call, so they live on the heap and the lambda frees them. Polling
  // every 10 ms is needed because the dialog appears only after the caller has entered exec.
  auto* poll = new QTimer;
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(poll, &QTimer::timeout, [poll, waited, action] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
      // After 5000 ms with no visible modal dialog the test fails and polling ends.
      if (waited->elapsed() > 5000) {
        ADD_FAILURE() << "no modal dialog appeared";
        poll->deleteLater();
        delete waited;
      }
      return;
    }
    // Polling stops before the action runs, so the action runs at most once and a nested OnModal
    // inside it starts fresh.
    poll->stop();
    poll->deleteLater();
    delete waited;
    // The guard becomes null if the dialog is destroyed, so the watchdog below never touches a
    // deleted dialog.
    QPointer<QDialog> guard(dialog);
    action(*dialog);
    QTimer::singleShot(5000, [guard] {
      if (guard && guard->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open: " << guard->objectName().toStdString();
        guard->done(-1);
      }
    });
  });
  poll->start(10);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    // qWait keeps processing events while waiting, so timers and dialogs continue to run.
    QTest::qWait(10);
  }
  return true;
}

void PressKey(QDialog& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  // Focus that lies in another window, or no focus at all, falls back to the dialog itself.
  if (focus == nullptr || focus->window() != &dialog) focus = &dialog;
  QTest::keyClick(focus, key, modifiers);
}

void Click(QDialog& dialog, const char* name) {
  auto* button = dialog.findChild<QAbstractButton*>(name);
  if (button == nullptr) {
    ADD_FAILURE() << "no button " << name << " in " << dialog.objectName().toStdString();
    // Closing with -1 lets the caller's exec return instead of waiting for the watchdog.
    dialog.done(-1);
    return;
  }
  button->click();
}

}  // namespace kardomel::test
