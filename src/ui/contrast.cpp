// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace kardomel {

namespace {

double Linear(double channel) {
  // This undoes the sRGB gamma curve: a straight segment near black and a power curve above it.
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
         0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Each luminance gets 0.05 added, so black on white gives 1.05 / 0.05 = 21. The order of the
  // arguments does not matter.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
  return Luminance(palette.color(QPalette::Window)) < 0.18;
}

QColor WarningRed(const QColor& background) {
  const bool dark = Luminance(background) < 0.18;
  // Red stays red: only its lightness moves, away from the background.
  QColor red = dark ? QColor(255, 110, 110) : QColor(200, 0, 0);
  // On light backgrounds each step makes the red a tenth darker, on dark ones 6% lighter, for at
  // most 40 steps. On white, (200, 0, 0) already reaches about 6.1 and takes no step.
  for (int step = 0; step < 40 && ContrastRatio(red, background) < kWarningContrast; ++step)
    red = dark ? red.lighter(106) : red.darker(110);
  if (ContrastRatio(red, background) < kWarningContrast) red = dark ? Qt::white : Qt::black;
  return red;
}

}  // namespace kardomel
