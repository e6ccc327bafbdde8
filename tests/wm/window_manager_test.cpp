// SPDX-License-Identifier: GPL-3.0-or-later
// The program's dialogs as a window manager frames them: where they open,
// and which title-bar functions the window manager grants them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/frm_bytes.h"
#include "dialogs/frm_delete_files.h"
#include "dialogs/frm_info.h"
#include "dialogs/update/frm_update.h"
#include "ui/task_dialog.h"
#include "wm_test_environment.h"

namespace kardomel::testing {
namespace {

// _MOTIF_WM_HINTS: the functions field is valid, and which functions it grants.
constexpr uint32_t kMwmHintsFunctions = 1;
constexpr uint32_t kMwmFuncAll = 1;
constexpr uint32_t kMwmFuncMinimize = 8;
constexpr uint32_t kMwmFuncMaximize = 16;

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!NoWindowManagerReason().isEmpty()) GTEST_SKIP() << NoWindowManagerReason().toStdString();
    // The main window the dialogs belong to, framed as the program's is.
    owner_ = std::make_unique<QWidget>();
    owner_->setWindowTitle(QStringLiteral("Kardomel 9.00"));
    owner_->resize(787, 562);
    owner_->show();
    ASSERT_TRUE(WaitFramed(*owner_).has_value());
  }

  static QPoint WorkAreaCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
  }

  std::unique_ptr<QWidget> owner_;
};

std::string Text(const QRect& rect) {
  return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " +
         std::to_string(rect.x()) + "," + std::to_string(rect.y());
}

// Centred on the work area, frame included: at most a pixel off either way.
void ExpectCentred(const QRect& frame, const QPoint& centre, const char* name) {
  EXPECT_LE(std::abs(frame.center().x() - centre.x()), 1) << name << ": " << Text(frame);
  EXPECT_LE(std::abs(frame.center().y() - centre.y()), 1) << name << ": " << Text(frame);
}

TEST_F(WindowManagerTest, TheOptionsDialogOpensCentredAndAlwaysAtOnePlace) {
  TFrmInfo info(owner_.get());
  QRect frames[3];
  for (QRect& frame : frames) {
    info.show();
    const std::optional<QRect> framed = WaitFramed(info);
    ASSERT_TRUE(framed.has_value());
    frame = *framed;
    info.hide();
    QTest::qWait(100);
  }
  ExpectCentred(frames[0], WorkAreaCentre(), "first opening");
  EXPECT_EQ(Text(frames[1]), Text(frames[0]));
  EXPECT_EQ(Text(frames[2]), Text(frames[0]));
}

// A new dialog each time: never framed before its show.
TEST_F(WindowManagerTest, TheDeleteDialogOpensCentred) {
  QTemporaryDir folder;
  TFrmDeleteFiles dialog(owner_.get());
  dialog.SetFolder(folder.path());
  dialog.show();
  const std::optional<QRect> frame = WaitFramed(dialog);
  ASSERT_TRUE(frame.has_value());
  ExpectCentred(*frame, WorkAreaCentre(), "delete dialog");
}

struct TDialogCase {
  const char* Name;
  std::function<std::unique_ptr<QWidget>(QWidget* owner)> Make;
  bool Resizable;
};

const TDialogCase kDialogs[] = {
    {"message dialog",
     [](QWidget* owner) -> std::unique_ptr<QWidget> {
       auto dialog = std::make_unique<TTaskDialog>(owner);
       dialog->setWindowTitle(QStringLiteral("Informationen"));
       dialog->SetInstruction(QStringLiteral("Datei wurde geteilt."));
       dialog->SetContent(
           QStringLiteral("/tmp/Urlaub.avi wurde im Ordner\r/tmp/\rin 5 Teile geteilt."));
       dialog->AddButton(QStringLiteral("OK"), 1, QStringLiteral("BtnOk"));
       return dialog;
     },
     false},
    {"options dialog",
     [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmInfo>(owner); },
     false},
    {"size-entry dialog",
     [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmBytes>(owner); },
     false},
    {"update dialog",
     [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<TFrmUpdate>(owner); },
     false},
    {"delete dialog",
     [](QWidget* owner) -> std::unique_ptr<QWidget> {
       return std::make_unique<TFrmDeleteFiles>(owner);
     },
     true},
};

// A modal dialog asks for no minimise button (minimised, it would leave the
// main window blocked with nothing to show why), a dialog of one size for no
// maximise button either; the window manager takes the fixed size from the
// size hints and offers neither maximising nor resizing.
TEST_F(WindowManagerTest, DialogsAskForNoMinimiseAndFixedOnesCannotGrow) {
  for (const TDialogCase& dialogCase : kDialogs) {
    std::unique_ptr<QWidget> dialog = dialogCase.Make(owner_.get());
    dialog->show();
    // Managed is enough here: the window manager has set what it allows.
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !AllowedActions(*dialog).isEmpty(); }, 5000))
        << dialogCase.Name;
    const std::optional<std::vector<uint32_t>> hints = MotifHints(*dialog);
    ASSERT_TRUE(hints.has_value()) << dialogCase.Name;
    ASSERT_TRUE((*hints)[0] & kMwmHintsFunctions) << dialogCase.Name;
    const uint32_t functions = (*hints)[1];
    EXPECT_FALSE(functions & kMwmFuncAll) << dialogCase.Name;
    EXPECT_FALSE(functions & kMwmFuncMinimize) << dialogCase.Name;
    EXPECT_EQ(bool(functions & kMwmFuncMaximize), dialogCase.Resizable) << dialogCase.Name;
    const QStringList allowed = AllowedActions(*dialog);
    for (const char* action :
         {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
      EXPECT_EQ(allowed.contains(QString::fromLatin1(action)), dialogCase.Resizable)
          << dialogCase.Name << ": " << action << " in " << allowed.join(' ').toStdString();
    dialog->hide();
  }
}

}  // namespace
}  // namespace kardomel::testing
