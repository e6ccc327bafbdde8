// SPDX-License-Identifier: GPL-3.0-or-later
#include "caption_contrast.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "ui/contrast.h"

namespace kardomel::testing {

// Builds the palette by setting each role for every colour group at once. The Disabled overrides
// come afterwards because a later setColor without a group would overwrite them.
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

// Counts every pixel colour in the area. The background is the most frequent colour. The text is
// the colour with the highest contrast ratio against that background. An empty area, or one with a
// single colour, keeps Ratio at 1 with Text equal to Background.
TTextContrast TextContrast(const QImage& shot, const QRect& area) {
  std::map<QRgb, int> counts;
  // Clipping to the image keeps pixel() inside the picture when the area reaches past its edge.
  const QRect inside = area & shot.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shot.pixel(x, y)];
  TTextContrast found;
  // Every count is at least 1, so the first entry always wins at first. On a tie the strict
  // comparison keeps the smaller QRgb, because std::map iterates keys in ascending order.
  int most = -1;
  for (const auto& [colour, count] : counts)
    if (count > most) {
      most = count;
      found.Background = QColor(colour);
    }
  // Starting Text at Background means that only a colour with a ratio above 1 replaces it.
  found.Text = found.Background;
  for (const auto& [colour, count] : counts) {
    const double ratio = ContrastRatio(QColor(colour), found.Background);
    if (ratio > found.Ratio) {
      found.Ratio = ratio;
      found.Text = QColor(colour);
    }
  }
  return found;
}

namespace {

// The caption Widget shows, empty for a widget without one.
QString CaptionText(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  if (auto* box = qobject_cast<const QCheckBox*>(&widget)) return box->text();
  if (auto* radio = qobject_cast<const QRadioButton*>(&widget)) return radio->text();
  return {};
}

// Where Widget draws its caption, in its own coordinates.
QRect CaptionRect(QWidget& widget) {
  // A label's text fills its contents rectangle. A group box asks its style where the label
  // sub-control lies, using an option filled from the box as it is drawn.
  if (auto* label = qobject_cast<QLabel*>(&widget)) return label->contentsRect();
  if (auto* box = qobject_cast<QGroupBox*>(&widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat()) option.features |= QStyleOptionFrame::Flat;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
  }
  // VisibleCaptions calls this only for widgets with a non-empty CaptionText, so a widget that
  // reaches here is a check box or a radio button.
  auto* button = qobject_cast<QAbstractButton*>(&widget);
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  // The contents sub-element leaves out the indicator, so the check mark does not count as text.
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  return button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
}

}  // namespace

std::vector<TCaption> VisibleCaptions(QWidget& window) {
  std::vector<TCaption> captions;
  // findChildren searches recursively, so captions inside nested containers are included too.
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    const QString text = CaptionText(*widget);
    // A control that is switched off is drawn dim on purpose, as on the
    // whole desktop; it asks for nothing to be read.
    if (text.isEmpty() || !widget->isVisibleTo(&window) || !widget->isEnabled()) continue;
    // What a scroll area or the window's edge leaves of the caption.
    const QRect shown = CaptionRect(*widget) & widget->visibleRegion().boundingRect();
    if (shown.isEmpty()) continue;
    captions.push_back(
        {widget, text, QRect(widget->mapTo(&window, shown.topLeft()), shown.size())});
  }
  return captions;
}

TTextContrast CaptionContrast(const QImage& shot, const QWidget& window, const TCaption& caption) {
  // The picture may have more pixels than the window has logical ones; the
  // area is rounded inwards, so that no frame line round it comes in.
  const double scale = static_cast<double>(shot.width()) / window.width();
  const QRect& area = caption.Area;
  // For example, at a scale of 1.5 with left 11 and width 21, left becomes ceil(16.5), which is
  // 17. The right edge becomes floor(48), which is 48.
  const int left = static_cast<int>(std::ceil(area.left() * scale));
  const int top = static_cast<int>(std::ceil(area.top() * scale));
  const int right = static_cast<int>(std::floor((area.left() + area.width()) * scale));
  const int bottom = static_cast<int>(std::floor((area.top() + area.height()) * scale));
  // The QPoint corners of a QRect are inclusive, so subtracting 1 makes 47 the last column in the
  // example.
  return TextContrast(shot, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

}  // namespace kardomel::testing
