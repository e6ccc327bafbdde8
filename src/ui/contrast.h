// SPDX-License-Identifier: GPL-3.0-or-later
// Colours that stay readable under any colour scheme: the contrast of two
// colours as the accessibility guidelines measure it, whether a palette is
// dark, and the red of the warnings made readable on a given background.
#pragma once

#include <QColor>
#include <QPalette>

namespace kardomel {

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// True when the palette's window background is dark (a dark colour scheme).
bool IsDarkPalette(const QPalette& palette);

// The smallest contrast of a warning's text against its background.
constexpr double kWarningContrast = 4.5;

// A red that keeps at least kWarningContrast against Background: a dark red
// on light backgrounds, a light red on dark ones.
QColor WarningRed(const QColor& background);

}  // namespace kardomel
