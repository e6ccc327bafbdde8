// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window-manager tests in one QApplication on the X screen that
// run_with_window_manager.sh started. Without one the tests skip, saying why.
#include <gtest/gtest.h>

#include "app/gui/application.h"
#include "wm_test_environment.h"

namespace kardomel::testing {

QString& NoWindowManagerReason() {
  static QString reason;
  return reason;
}

}  // namespace kardomel::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QString& reason = kardomel::testing::NoWindowManagerReason();
  reason = qEnvironmentVariable("KARDOMEL_NO_WINDOW_MANAGER");
  if (reason.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
    reason = QStringLiteral("no X display: run through run_with_window_manager.sh");
  if (!reason.isEmpty() || qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("xcb"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's application object: its German texts and numbers.
  kardomel::TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kardomel"));
  if (reason.isEmpty() && QGuiApplication::platformName() != QStringLiteral("xcb"))
    reason = QStringLiteral("not on the xcb platform");
  if (reason.isEmpty() && !kardomel::testing::WaitForWindowManager(10000))
    reason = QStringLiteral("no window manager announced itself within 10 s");
  return RUN_ALL_TESTS();
}
