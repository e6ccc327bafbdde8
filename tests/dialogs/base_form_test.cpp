// SPDX-License-Identifier: GPL-3.0-or-later
// TqelBaseForm: screen fitting, key preview, the first activation and the
// gradient background.
#include "ui/base_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <vector>

#include "modal_driver.h"
#include "ui/form_look.h"

namespace kardomel {
namespace {

using test::WaitFor;

// Exposes the protected FFirstActivate flag and overrides both hooks, so a test can see which keys
// the form previewed and how often its first-activation hook ran.
class TProbeForm : public TqelBaseForm {
 public:
  using TqelBaseForm::FFirstActivate;
  // Key codes in the order the preview hook received them, so a test can compare the whole
  // sequence in one expectation.
  std::vector<int> keys;
  int activations = 0;

 protected:
  void FormKeyDown(QKeyEvent& event) override { keys.push_back(event.key()); }
  // Counts calls, so a second activation that ran the hook again would show as 2.
  void FirstActivate() override { ++activations; }
};

TEST(BaseForm, ShowingKeepsTheFormOnThePrimaryScreen) {
  // Every case is built from the primary screen's size, so the expectations hold at whatever
  // resolution the offscreen platform reports.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const struct {
    const char* name;
    QRect placed;
    QPoint expectedPos;
    QSize maxSize;
  } cases[] = {
      {"inside", QRect(10, 20, 200, 100), QPoint(10, 20), QSize(200, 100)},
      {"past the right edge", QRect(screen.width() - 50, 20, 200, 100), QPoint(0, 20),
       QSize(200, 100)},
      {"past the bottom edge", QRect(10, screen.height() - 50, 200, 100), QPoint(10, 0),
       QSize(200, 100)},
      {"past both", QRect(screen.width() - 50, screen.height() - 50, 200, 100), QPoint(0, 0),
       QSize(200, 100)},
      {"larger than the screen", QRect(0, 0, screen.width() + 300, screen.height() + 300),
       QPoint(0, 0), screen},
  };
  // A fresh form for each case, so no placement from an earlier case carries over.
  for (const auto& c : cases) {
    TProbeForm form;
    form.move(c.placed.topLeft());
    form.resize(c.placed.size());
    // The fitting is expected to happen on show, which is why the position and size are set before
    // it.
    form.show();
    // Worked case: a form at x = width − 50 that is 200 wide would overhang by 150 pixels; the
    // expected x is 0, the left edge, not width − 200.
    EXPECT_EQ(form.pos(), c.expectedPos) << c.name;
    // The frame is wider than the client area by the window decorations, so that difference is
    // added to the allowed width; only the oversized case actually narrows the form to the screen.
    EXPECT_LE(form.frameGeometry().width(),
              c.maxSize.width() + (form.frameGeometry().width() - form.width()))
        << c.name;
    // right() and bottom() are inclusive in QRect, so the last column and row on screen are width
    // − 1 and height − 1.
    EXPECT_LE(form.frameGeometry().right(), screen.width() - 1) << c.name;
    EXPECT_LE(form.frameGeometry().bottom(), screen.height() - 1) << c.name;
  }
}

TEST(BaseForm, KeyPreviewSeesKeysBeforeTheControlWhichStillGetsThem) {
  // Run with and without preview, so the same key sequence proves both that preview reports keys
  // and that it stays silent when off.
  for (bool preview : {true, false}) {
    TProbeForm form;
    auto* edit = new QLineEdit(&form);
    QString textAtPreview = "none";
    form.SetKeyPreview(preview);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    edit->setFocus();
    // Focus arrives only after the window is exposed and activated, so it is polled rather than
    // checked at once.
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == edit; }));
    // Ctrl+X in the empty edit cuts nothing, A types "a" and F5 types nothing, so the text must be
    // "a" in both rounds: previewing may not swallow keys.
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(edit->text(), "a") << preview;
    // The modifier arrives as a key of its own, as it does in the control.
    const std::vector<int> expected =
        preview ? std::vector<int>{Qt::Key_Control, Qt::Key_X, Qt::Key_A, Qt::Key_F5}
                : std::vector<int>{};
    EXPECT_EQ(form.keys, expected) << preview;
  }
}

// The form is never shown; a key sent to a separate top-level edit must not reach its preview,
// while the edit still types it.
TEST(BaseForm, KeyPreviewIgnoresOtherWindows) {
  TProbeForm form;
  form.SetKeyPreview(true);
  QLineEdit other;
  other.show();
  QTest::keyClick(&other, Qt::Key_A);
  EXPECT_TRUE(form.keys.empty());
  EXPECT_EQ(other.text(), "a");
}

TEST(BaseForm, FirstActivateRunsOnce) {
  TProbeForm form;
  // The flag is set from construction; only an activation is expected to clear it.
  EXPECT_TRUE(form.FFirstActivate);
  QWidget other;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  other.show();
  // Activating another window and then the form again gives the form a second activation for the
  // count below.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(form.activations, 1);
  EXPECT_FALSE(form.FFirstActivate);
}

TEST(BaseForm, PaintsAVerticalGradientBehindItsControls) {
  TProbeForm form;
  form.resize(200, 300);
  // grab() renders the widget into a pixmap without showing it, so no window is needed.
  const QImage image = form.grab().toImage();
  const QColor top = image.pixelColor(100, 0);
  const QColor bottom = image.pixelColor(100, image.height() - 1);
  const QColor middleLeft = image.pixelColor(0, image.height() / 2);
  const QColor middleRight = image.pixelColor(image.width() - 1, image.height() / 2);
  // A tolerance of 3 per channel absorbs rounding in the drawn gradient.
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
  };
  EXPECT_TRUE(near(top, Office2003GradientTop())) << top.name().toStdString();
  EXPECT_TRUE(near(bottom, Office2003GradientBottom())) << bottom.name().toStdString();
  // Equal pixels at both ends of one row mean the colour changes only from top to bottom.
  EXPECT_EQ(middleLeft, middleRight);
  // The middle must differ from the top, so a flat fill in the top colour fails.
  EXPECT_FALSE(near(image.pixelColor(100, image.height() / 2), top));
}

TEST(BaseForm, DisabledEditsGetTheLightGrey) {
  TProbeForm form;
  auto* edit = new QLineEdit(&form);
  edit->setEnabled(false);
  // Sets the disabled base to the active button face, the colour the form is expected to replace.
  QPalette faceColoured = edit->palette();
  faceColoured.setColor(QPalette::Disabled, QPalette::Base,
                        faceColoured.color(QPalette::Active, QPalette::Button));
  edit->setPalette(faceColoured);
  auto* custom = new QLineEdit(&form);
  QPalette red = custom->palette();
  red.setColor(QPalette::Disabled, QPalette::Base, Qt::red);
  custom->setPalette(red);
  form.show();
  // Only that button-face colour becomes the light grey F0F0F0; a disabled colour chosen
  // otherwise, as red for the second edit, is expected to stay.
  EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(custom->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::red));
}

}  // namespace
}  // namespace kardomel
