// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a light and a dark colour scheme: every caption, the
// warning red included, and the typed part size stay readable against the
// pixels drawn behind them.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "caption_contrast.h"
#include "ui/contrast.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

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
    for (const TCaption& caption : VisibleCaptions(*window_))
      EXPECT_GE(CaptionContrast(shot, *window_, caption).Ratio, kWarningContrast)
          << scheme.name << ": " << caption.Text.toStdString();
    // The typed part size of one file, in the field's own colours.
    Select({"a.bin"});
    Probe().CbxDstSize()->setEditText("1000");
    Settle();
    ASSERT_TRUE(Probe().CbxDstSize()->isEnabled()) << scheme.name;
    QWidget* size = Probe().CbxDstSize()->lineEdit();
    const QImage field = size->grab().toImage();
    EXPECT_GE(TextContrast(field, field.rect()).Ratio, kWarningContrast) << scheme.name << ": size";
  }
}

}  // namespace
}  // namespace kardomel::testing
