// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X screen under a window manager, at the screen
// size and scale factor the test run was started with: once framed, it lies
// inside the work area whatever placement was saved, and every caption
// stays readable under a light and a dark colour scheme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/gui/frm_main.h"
#include "app/gui/frm_main_probe.h"
#include "app/gui/shell_view.h"
#include "app/startup/settings.h"
#include "caption_contrast.h"
#include "fakes/temp_folder.h"
#include "ui/contrast.h"
#include "wm_test_environment.h"

namespace kardomel::testing {
namespace {

std::string Text(const QRect& rect) {
  return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " +
         std::to_string(rect.x()) + "," + std::to_string(rect.y());
}

std::string Text(const QSize& size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The test run's screen and scale, as the figures name them.
std::string Setting() {
  return Text(XScreenRect().size()) + " at scale " +
         qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// A rectangle of logical pixels in the X server's pixels, its edges rounded
// outwards: at a fractional scale a logical edge can fall inside a pixel.
QRect Native(const QRect& logical, double ratio) {
  const int left = static_cast<int>(std::floor(logical.left() * ratio));
  const int top = static_cast<int>(std::floor(logical.top() * ratio));
  const int right = static_cast<int>(std::ceil((logical.left() + logical.width()) * ratio));
  const int bottom = static_cast<int>(std::ceil((logical.top() + logical.height()) * ratio));
  return QRect(left, top, right - left, bottom - top);
}

class MainWindowOnXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!NoWindowManagerReason().isEmpty()) GTEST_SKIP() << NoWindowManagerReason().toStdString();
  }
  void TearDown() override { QApplication::setPalette(original_); }

  // A main window started as the program starts it, with the settings file
  // Ini (missing: the first start's defaults), shown on the temp folder;
  // returns once the window manager has framed it and the start has run.
  std::unique_ptr<TFrmMain> Start(const std::string& ini) {
    auto window = std::make_unique<TFrmMain>();
    window->FormCreate(ini);
    window->SetStartFolders(folder_.Path(), folder_.Path());
    window->show();
    frame_ = WaitFramed(*window);
    EXPECT_TRUE(frame_.has_value()) << "the window manager framed no window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));
    return window;
  }

  TTempFolder folder_;
  std::optional<QRect> frame_;
  const QPalette original_ = QApplication::palette();
};

struct TPlacementCase {
  const char* Name;
  const char* Saved;  // the [FrmMain] lines of the settings file, "" for none
  bool OnNoScreen;    // the saved position is ignored: placed as at the first start
};

const TPlacementCase kPlacements[] = {
    {"first start", "", false},
    // As a scale of 2 left it on a 1280x1024 screen, and a larger one still.
    {"saved larger than the screen", "Left=-294\nTop=-100\nWidth=1574\nHeight=1040\n", false},
    {"saved twice the screen's size", "Left=-10\nTop=-10\nWidth=4000\nHeight=3000\n", false},
    // A screen that is no longer there.
    {"saved right of and below every screen", "Left=5000\nTop=4000\nWidth=700\nHeight=560\n", true},
    {"saved left of and above every screen", "Left=-5000\nTop=-4000\nWidth=700\nHeight=560\n",
     true},
};

// Title bar, frame and window lie in the work area, whatever placement was
// saved; the window could be made as small as its minimum within the work
// area; and it saves a place on the screen again.
TEST_F(MainWindowOnXTest, TheFramedWindowLiesInsideTheWorkArea) {
  int index = 0;
  QPoint firstStart;
  for (const TPlacementCase& placement : kPlacements) {
    const std::string ini = folder_ / ("Kardomel" + std::to_string(index++) + ".INI");
    if (*placement.Saved != '\0')
      WriteFile(ini, std::string("[FrmMain]\nWindowState=0\n") + placement.Saved);
    std::unique_ptr<TFrmMain> window = Start(ini);
    ASSERT_TRUE(frame_.has_value()) << placement.Name;
    const double ratio = window->devicePixelRatio();
    const QRect available = window->screen()->availableGeometry();
    const QRect area = Native(available, ratio);
    const QMargins extents = FrameExtents(*window).value_or(QMargins());
    const QSize minimum = Native(QRect(QPoint(), window->minimumSize()), ratio).size() +
                          QSize(extents.left() + extents.right(), extents.top() + extents.bottom());
    std::printf("%s, %s: frame %s, work area %s, minimum with frame %s\n", Setting().c_str(),
                placement.Name, Text(*frame_).c_str(), Text(area).c_str(), Text(minimum).c_str());
    const std::string figures = Setting() + ", " + placement.Name + ": frame " + Text(*frame_) +
                                " in work area " + Text(area);
    EXPECT_TRUE(area.contains(*frame_)) << figures;
    EXPECT_TRUE(XScreenRect().contains(*frame_)) << figures;
    EXPECT_LE(minimum.width(), area.width()) << figures << ", minimum " << Text(minimum);
    EXPECT_LE(minimum.height(), area.height()) << figures << ", minimum " << Text(minimum);
    if (*placement.Saved == '\0') firstStart = frame_->topLeft();
    // Up to a pixel apart where a fractional scale rounds the position.
    if (placement.OnNoScreen) {
      EXPECT_LE((frame_->topLeft() - firstStart).manhattanLength(), 2)
          << figures << ", first start at " << firstStart.x() << "," << firstStart.y();
    }
    window->close();
    TSettings saved;
    LoadSettings(ini, true, saved, nullptr);
    EXPECT_TRUE(available.contains(QPoint(saved.Left, saved.Top)))
        << figures << ": saved at " << saved.Left << "," << saved.Top;
  }
}

// Several files selected: the zip caption turns to the warning red, which
// is read like every other caption, in the pixels the X server shows.
TEST_F(MainWindowOnXTest, EveryCaptionIsReadableInALightAndADarkScheme) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  WriteFile(folder_ / "a.bin", "abc");
  WriteFile(folder_ / "b.bin", "de");
  const struct {
    const char* Name;
    QPalette Palette;
  } schemes[] = {{"light", QApplication::style()->standardPalette()}, {"dark", DarkPalette()}};
  for (const auto& scheme : schemes) {
    QApplication::setPalette(scheme.Palette);
    std::unique_ptr<TFrmMain> window = Start(folder_ / "Kardomel.INI");
    ASSERT_TRUE(frame_.has_value()) << scheme.Name;
    const TFrmMainProbe probe(*window);
    for (const char* name : {"a.bin", "b.bin"})
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return probe.LstSrc()->SelectName(name, name[0] != 'a'); }, 5000))
          << name;
    probe.CbxDstSize()->setEditText("1000");
    QTest::qWait(300);  // the selection evaluated and painted
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(shot.isNull()) << scheme.Name;
    int checked = 0;
    for (const TCaption& caption : VisibleCaptions(*window)) {
      const TTextContrast contrast = CaptionContrast(shot, *window, caption);
      EXPECT_GE(contrast.Ratio, kWarningContrast)
          << Setting() << ", " << scheme.Name << ": " << caption.Text.toStdString() << ", "
          << contrast.Text.name().toStdString() << " on "
          << contrast.Background.name().toStdString();
      if (caption.Widget == probe.LblZip()) {
        ++checked;
        const QColor red = contrast.Text;
        EXPECT_GE(red.red() - std::max(red.green(), red.blue()), 60)
            << scheme.Name << ": the zip caption is " << red.name().toStdString();
      }
    }
    EXPECT_EQ(checked, 1) << scheme.Name << ": the zip caption was not shown";
    std::printf("%s, %s scheme: %zu captions read\n", Setting().c_str(), scheme.Name,
                VisibleCaptions(*window).size());
  }
}

}  // namespace
}  // namespace kardomel::testing
