// SPDX-License-Identifier: GPL-3.0-or-later
// How readable a window's captions are in a picture of it: where each
// visible caption's text is drawn, and the contrast of that text against
// the pixels behind it. Shared by the offscreen and the X screen tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace kardomel::testing {

// The colours of a common dark scheme (Breeze Dark).
QPalette DarkPalette();

struct TTextContrast {
  QColor Text;        // the colour farthest from the background
  QColor Background;  // the most frequent colour
  double Ratio = 1;   // their contrast
};

// The contrast of the text in Area of Shot (in the picture's pixels).
TTextContrast TextContrast(const QImage& shot, const QRect& area);

// A caption as the user reads it: a label's text, a group box's title, a
// check box's or radio button's caption.
struct TCaption {
  QWidget* Widget = nullptr;
  QString Text;
  QRect Area;  // where the text is drawn and shown, in Window's coordinates
};

// The non-empty captions of Window's enabled widgets that are shown, each cut to the part that
// a scroll area or the window's edge leaves visible; frames and check marks
// are left out, so that only the text stands out from the background.
std::vector<TCaption> VisibleCaptions(QWidget& window);

// The contrast of Caption in Shot, a picture of Window at any pixel ratio.
TTextContrast CaptionContrast(const QImage& shot, const QWidget& window, const TCaption& caption);

}  // namespace kardomel::testing
