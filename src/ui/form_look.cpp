// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_look.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

#include "ui/contrast.h"

namespace kardomel {

// The light blue of the Office-2003 form background, fading downwards.
QColor Office2003GradientTop() { return QColor(227, 239, 255); }
QColor Office2003GradientBottom() { return QColor(175, 208, 247); }

void PaintOffice2003Background(QWidget& widget, QPainter& painter) {
  // The light blue belongs to light colour schemes; a dark one keeps its
  // own window colour, which its text is made for.
  if (IsDarkPalette(widget.palette())) {
    painter.fillRect(widget.rect(), widget.palette().color(QPalette::Window));
    return;
  }
  QLinearGradient gradient(0, 0, 0, widget.height());
  gradient.setColorAt(0, Office2003GradientTop());
  gradient.setColorAt(1, Office2003GradientBottom());
  painter.fillRect(widget.rect(), gradient);
}

QColor WarningRedOnForm(const QWidget& widget) {
  // Against the gradient's darker end, where the contrast is the smallest.
  const QPalette& palette = widget.palette();
  return WarningRed(IsDarkPalette(palette) ? palette.color(QPalette::Window)
                                           : Office2003GradientBottom());
}

void FitToPrimaryScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The work area: the panels stay visible.
  const QRect area = screen->availableGeometry();
  // The outer frame counts, as a user sees it; the frame's extra size is
  // what the window is bigger than its client area.
  const QSize extra = window.frameGeometry().size() - window.size();
  if (window.frameGeometry().width() > area.width())
    window.resize(std::max(0, area.width() - extra.width()), window.height());
  if (window.frameGeometry().height() > area.height())
    window.resize(window.width(), std::max(0, area.height() - extra.height()));
  QPoint pos = window.pos();
  const QRect frame = window.frameGeometry();
  if (frame.right() > area.right()) pos.setX(area.left());
  if (frame.bottom() > area.bottom()) pos.setY(area.top());
  if (pos != window.pos()) window.move(pos);
}

namespace {

void Lighten(QWidget& edit) {
  QPalette palette = edit.palette();
  const QColor buttonFace = palette.color(QPalette::Active, QPalette::Button);
  const QColor windowFace = palette.color(QPalette::Active, QPalette::Window);
  const QColor disabled = palette.color(QPalette::Disabled, QPalette::Base);
  if (disabled != buttonFace && disabled != windowFace) return;
  // A dark scheme's disabled fields keep their dark face under light text.
  if (IsDarkPalette(palette)) return;
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
  edit.setPalette(palette);
}

}  // namespace

void LightenDisabledEdits(QWidget& window) {
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) Lighten(*edit);
  for (QAbstractSpinBox* edit : window.findChildren<QAbstractSpinBox*>()) Lighten(*edit);
  for (QComboBox* edit : window.findChildren<QComboBox*>()) Lighten(*edit);
  for (QTextEdit* edit : window.findChildren<QTextEdit*>()) Lighten(*edit);
  for (QPlainTextEdit* edit : window.findChildren<QPlainTextEdit*>()) Lighten(*edit);
}

TKeyPreview::TKeyPreview(QWidget& window, std::function<void(QKeyEvent&)> onKeyDown)
    : window_(window), onKeyDown_(std::move(onKeyDown)) {
  qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
    return false;
  auto* target = static_cast<QWidget*>(watched);
  if (target->window() != &window_) return false;
  if (type == QEvent::KeyRelease) {
    // A release that arrives while a press's command still runs (a short
    // press, a dialog not yet holding the keyboard) must not make that press
    // new again: it is still on its way to the parents.
    if (running_ == 0) seen_.clear();
    return false;
  }
  // A key the focused control leaves alone travels on to its parents as the
  // same event, and the command it ran may have moved or cleared the focus
  // meanwhile (a modal dialog takes it, the window gets it back only when
  // the window manager activates it again). So the form tells the press by
  // the event itself, not by where the focus is now: it sees each press
  // once, at its first receiver, and forgets it at the key's release. A
  // press during a running command (Escape to stop it) is one more in
  // flight; the outer press is still known when its command returns.
  auto* key = static_cast<QKeyEvent*>(event);
  const TPress press{key, key->timestamp(), key->key()};
  if (std::find(seen_.begin(), seen_.end(), press) != seen_.end()) return false;
  if (running_ == 0) seen_.clear();
  seen_.push_back(press);
  ++running_;
  struct TDone {
    int& running;
    ~TDone() { --running; }
  } done{running_};
  onKeyDown_(*key);
  return false;
}

}  // namespace kardomel
