// SPDX-License-Identifier: GPL-3.0-or-later
// TFrmBytes and the conversion behind its "OK".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/frm_bytes.h"
#include "modal_driver.h"
#include "support/errors.h"
#include "ui/qt_text.h"

namespace kardomel {
namespace {

using test::OnModal;
using test::PressKey;
using test::WaitFor;

// Traced: 1 MiB = 2^20 = 1048576 and 2 GiB = 2 × 2^30 = 2147483648; the names "MB" and "GB" give
// the same factors as "MiB" and "GiB".
TEST(UnitBytes, MegabytesAndGigabytes) {
  const struct {
    const char* count;
    const char* unit;
    int64_t expected;
  } cases[] = {
      {"1", "MiB", 1048576},
      {"2", "GiB", 2147483648},
      {"3", "GB", 3221225472},  // the unit's former name
      {"0", "GB", 0},
      {"4096", "MB", 4294967296},
      {"5", "GB", 5368709120},
      // The largest count each unit can carry in a signed 64-bit size.
      {"8796093022207", "MB", 8796093022207 * 1048576},
      {"8589934591", "GB", int64_t{8589934591} * 1073741824},
  };
  // The two large counts are 2^43 − 1 and 2^33 − 1; multiplied by 2^20 and 2^30 they give 2^63 −
  // 2^20 and 2^63 − 2^30, both just below the signed 64-bit limit.
  for (const auto& c : cases)
    EXPECT_EQ(UnitBytes(c.count, c.unit), c.expected) << c.count << " " << c.unit;
}

// One more than each limit, 2^43 MB or 2^33 GB, reaches 2^63 and must fail just like empty or
// mixed text; the twenty-digit count does not fit in 64 bits at all.
TEST(UnitBytes, UnreadableOrTooLargeCountsRaiseTheConversionError) {
  const struct {
    const char* count;
    const char* unit;
  } cases[] = {{"", "MB"},
               {"12a", "MB"},
               {"8796093022208", "MB"},
               {"8589934592", "GB"},
               {"99999999999999999999", "GB"}};
  for (const auto& c : cases) {
    try {
      UnitBytes(c.count, c.unit);
      // Reached only when UnitBytes returned instead of throwing, so a silent overflow is reported
      // as a failure.
      ADD_FAILURE() << "no error for " << c.count << " " << c.unit;
    } catch (const EConvertError& error) {
      // The message quotes the count exactly as given, so an empty count appears as a pair of
      // quotes.
      EXPECT_EQ(std::string(error.what()),
                std::string("'") + c.count + "' ist kein gültiger Integerwert")
          << c.count;
    }
  }
}

TEST(FrmBytes, WideEnoughForTheProgramNameInItsTitleBar) {
  // With no caption text of its own, the title bar shows the program's name,
  // in bold, between the window icon and the close button.
  const QString saved = QCoreApplication::applicationName();
  // A fixed name makes the width check independent of how the test binary is called; the saved
  // name is put back at the end so later tests see the usual one.
  QCoreApplication::setApplicationName(QStringLiteral("Kardomel"));
  TFrmBytes dialog;
  QFont bold = dialog.font();
  bold.setBold(true);
  const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  // Taking three title-bar heights off the dialog's width leaves the room the bold display name
  // must fit in; the height is checked as a fixed 66 pixels.
  EXPECT_GE(dialog.width() - 3 * titleBar,
            QFontMetrics(bold).horizontalAdvance(QGuiApplication::applicationDisplayName()));
  EXPECT_EQ(dialog.height(), 66);
  QCoreApplication::setApplicationName(saved);
}

TEST(FrmBytes, ControlsAtTheStart) {
  TFrmBytes dialog;
  EXPECT_EQ(dialog.objectName(), "FrmBytes");
  EXPECT_TRUE(dialog.windowTitle().isEmpty());
  // Masking with WindowType_Mask compares only the window type and ignores the hint flags.
  EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(dialog.EdtUnit->text(), "1");
  EXPECT_EQ(dialog.CbxUnit->count(), 2);
  EXPECT_EQ(dialog.CbxUnit->itemText(0), "MiB");
  EXPECT_EQ(dialog.CbxUnit->itemText(1), "GiB");
  EXPECT_EQ(dialog.CbxUnit->currentText(), "MiB");
  EXPECT_FALSE(dialog.CbxUnit->isEditable());
  EXPECT_EQ(dialog.BtnOk->text(), "OK");
  EXPECT_TRUE(dialog.BtnOk->isDefault());
  dialog.show();
  // Focus is given only once the dialog is shown and active, so it is polled.
  EXPECT_TRUE(WaitFor([&] { return dialog.focusWidget() == dialog.EdtUnit; }));
}

TEST(FrmBytes, OnlyDigitsCanBeTyped) {
  TFrmBytes dialog;
  dialog.EdtUnit->clear();
  // Letters, the comma, spaces and the minus sign are refused; of "2,5 GB-1" only the digits 2, 5
  // and 1 arrive.
  QTest::keyClicks(dialog.EdtUnit, "2,5 GB-1");
  EXPECT_EQ(dialog.EdtUnit->text(), "251");
}

TEST(FrmBytes, OkStoresTheProductAndCloses) {
  const struct {
    const char* name;
    const char* count;
    // Index into the unit combo: 0 is MiB and 1 is GiB, as the start-up test shows.
    int unit;
    bool byEnter;
    int64_t expected;
  } cases[] = {
      {"2 GiB", "2", 1, false, 2147483648},
      {"700 MiB by Enter", "700", 0, true, 734003200},
  };
  // Traced: 2 × 2^30 = 2147483648, and 700 × 1048576 = 734003200; Enter works because OK is the
  // default button.
  for (const auto& c : cases) {
    TFrmBytes dialog;
    // The actions are handed to OnModal before exec, because exec does not return until the dialog
    // closes.
    OnModal([&](QDialog&) {
      dialog.EdtUnit->setText(c.count);
      dialog.CbxUnit->setCurrentIndex(c.unit);
      if (c.byEnter)
        QTest::keyClick(dialog.EdtUnit, Qt::Key_Return);
      else
        dialog.BtnOk->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << c.name;
    EXPECT_EQ(dialog.Bytes(), c.expected) << c.name;
  }
}

TEST(FrmBytes, AnEmptyNumberReportsTheErrorAndStaysOpen) {
  TFrmBytes dialog;
  std::vector<std::string> errors;
  dialog.SetErrorHandler([&](const std::string& message) { errors.push_back(message); });
  bool stayedOpen = false;
  OnModal([&](QDialog&) {
    dialog.EdtUnit->clear();
    dialog.BtnOk->click();
    // Read right after the failing click: the dialog must still be open with the error reported.
    stayedOpen = dialog.isVisible();
    dialog.EdtUnit->setText("3");
    // The second click, with 3 in the field, succeeds and ends exec with Accepted.
    dialog.BtnOk->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(errors.size(), 1u);
  // The conversion message and a request naming the unit from the combo are joined by a carriage
  // return; with MiB still selected the stored size is 3 × 1048576.
  EXPECT_EQ(errors[0], "'' ist kein gültiger Integerwert\rBitte geben Sie die Anzahl der " +
                           ToStdString(dialog.CbxUnit->currentText()) + " ein.");
  EXPECT_EQ(dialog.Bytes(), 3 * 1048576);
}

TEST(FrmBytes, WithoutAHandlerTheErrorIsShownAsFehlermeldung) {
  TFrmBytes dialog;
  std::string instruction;
  OnModal([&](QDialog&) {
    dialog.EdtUnit->clear();
    // A second OnModal, queued inside the first, answers the message box that the failing OK
    // opens; it must be queued before the click that opens it.
    OnModal([&](QDialog& message) {
      instruction = message.findChild<QLabel*>("LblInstruction")->text().toStdString();
      EXPECT_EQ(message.windowTitle(), "Fehler");
      message.done(1);
    });
    dialog.BtnOk->click();
    EXPECT_TRUE(dialog.isVisible());
    // OK never succeeded, so the dialog is closed here and exec reports Rejected.
    dialog.close();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(instruction, "Fehlermeldung!");
}

TEST(FrmBytes, PlaceBelowPutsTheDialogUnderTheField) {
  QWidget window;
  window.move(100, 80);
  window.resize(300, 200);
  auto* field = new QLineEdit(&window);
  field->setGeometry(40, 30, 120, 24);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // mapToGlobal gives the field's top-left in screen coordinates, the same space as a top-level
  // dialog's pos().
  const QPoint fieldTop = field->mapToGlobal(QPoint(0, 0));
  for (int heights : {1, 2}) {
    TFrmBytes dialog;
    dialog.PlaceBelow(*field, heights);
    // With field height 24, one height puts the dialog's top at the field's bottom edge and two
    // put it a further 24 pixels down.
    EXPECT_EQ(dialog.pos(), QPoint(fieldTop.x(), fieldTop.y() + heights * 24)) << heights;
  }
}

}  // namespace
}  // namespace kardomel
