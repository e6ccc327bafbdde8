// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a light and a dark colour scheme: every label, the
// warning red included, and the typed part size stay readable against the
// pixels drawn behind them.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <map>

#include "ui/contrast.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

// The colours of a common dark scheme (Breeze Dark).
QPalette DarkPalette() {
  QPalette p;
  const QColor window(0x31, 0x36, 0x3b), text(0xef, 0xf0, 0xf1), base(0x23, 0x26, 0x29);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  p.setColor(QPalette::HighlightedText, text);
  p.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
  p.setColor(QPalette::LinkVisited, QColor(0x9b, 0x59, 0xb6));
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(0xa1, 0xa9, 0xb1));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(0x6e, 0x71, 0x75));
  return p;
}

// The contrast of the text in Area of Shot: the most frequent colour is
// taken for the background, the colour farthest from it for the text.
double TextContrast(const QImage& shot, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (const auto& [colour, count] : counts)
    if (count > most) {
      most = count;
      background = colour;
    }
  double best = 1;
  for (const auto& [colour, count] : counts)
    best = std::max(best, ContrastRatio(QColor(colour), QColor(background)));
  return best;
}

class ColourSchemeTest : public TWindowTest {
 protected:
  void TearDown() override {
    window_.reset();
    QApplication::setPalette(original_);
    TWindowTest::TearDown();
  }
  QPalette original_ = QApplication::palette();
};

TEST_F(ColourSchemeTest, EveryLabelIsReadableInALightAndADarkScheme) {
  WriteFile(temp_ / "a.bin", "abc");
  WriteFile(temp_ / "b.bin", "de");
  const struct {
    const char* name;
    QPalette palette;
  } schemes[] = {{"light", QApplication::style()->standardPalette()}, {"dark", DarkPalette()}};
  for (const auto& scheme : schemes) {
    QApplication::setPalette(scheme.palette);
    window_ = std::make_unique<TFrmMain>(&env_);
    window_->SetResponder(&ui_);
    Open();
    // Several items: the zip label turns to the warning red.
    Select({"a.bin", "b.bin"});
    Probe().CbxDstSize()->setEditText("1000");
    Settle();
    const QImage shot = window_->grab().toImage();
    std::vector<std::pair<QWidget*, QString>> checked;
    for (QLabel* label : window_->findChildren<QLabel*>())
      if (label->isVisibleTo(window_.get()) && !label->text().isEmpty())
        checked.emplace_back(label, label->text());
    for (const auto& [widget, text] : checked) {
      const QRect area(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size());
      EXPECT_GE(TextContrast(shot, area & shot.rect()), kWarningContrast)
          << scheme.name << ": " << text.toStdString();
    }
    // The typed part size of one file, in the field's own colours.
    Select({"a.bin"});
    Probe().CbxDstSize()->setEditText("1000");
    Settle();
    ASSERT_TRUE(Probe().CbxDstSize()->isEnabled()) << scheme.name;
    QWidget* size = Probe().CbxDstSize()->lineEdit();
    const QImage field = size->grab().toImage();
    EXPECT_GE(TextContrast(field, field.rect()), kWarningContrast) << scheme.name << ": size";
  }
}

}  // namespace
}  // namespace kardomel::testing
