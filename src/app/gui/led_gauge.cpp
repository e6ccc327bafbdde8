// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/led_gauge.h"

#include <QPainter>

namespace kardomel {

namespace {
// Segment width and the gap between segments, in pixels.
constexpr int kSegmentWidth = 6;
constexpr int kSegmentGap = 2;
}  // namespace

TLedGauge::TLedGauge(QWidget* parent) : QWidget(parent) { setMinimumWidth(60); }

void TLedGauge::SetMaxValue(int max) {
  // A negative maximum becomes 0, and the position is pulled down with it so it never exceeds the
  // maximum.
  max_ = max < 0 ? 0 : max;
  if (position_ > max_) position_ = max_;
  update();
}

void TLedGauge::SetProgress(int position) {
  // With a maximum of 0, every position becomes 0.
  position_ = position < 0 ? 0 : (position > max_ ? max_ : position);
  update();
}

QString TLedGauge::Text() const {
  return position_ == 0 ? QString() : QStringLiteral("%1 %").arg(position_);
}

QSize TLedGauge::sizeHint() const { return {200, 15}; }

void TLedGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(frame, QColor(0x20, 0x20, 0x20));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(frame);

  const QRect inner = frame.adjusted(2, 2, -1, -1);
  // One gap is added to the width because the last segment has none after it: an inner width of
  // 190 gives (190 + 2) / 8 = 24 segments. A gauge too narrow for one still draws one.
  const int count = qMax(1, (inner.width() + kSegmentGap) / (kSegmentWidth + kSegmentGap));
  // The product is taken in 64 bits so that it cannot overflow: 24 segments at 45 of 100 light 24
  // * 45 / 100 = 10. A maximum of 0 lights none and avoids a division by zero.
  const int lit = max_ > 0 ? static_cast<int>(static_cast<qint64>(count) * position_ / max_) : 0;
  for (int i = 0; i < count; ++i) {
    QRect segment(inner.left() + i * (kSegmentWidth + kSegmentGap), inner.top(), kSegmentWidth,
                  inner.height());
    painter.fillRect(segment, i < lit ? QColor(0x30, 0xe0, 0x30) : QColor(0x10, 0x40, 0x10));
  }
  const QString text = Text();
  if (!text.isEmpty()) {
    painter.setPen(Qt::white);
    // The text is centred over the whole frame, not only over the lit segments.
    painter.drawText(frame, Qt::AlignCenter, text);
  }
}

}  // namespace kardomel
