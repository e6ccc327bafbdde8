// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_frame.h"

#include <QWidget>
#include <QWindow>

namespace kardomel {

namespace {

// The frame the window system reports for Window, asked afresh: the widget's
// own frame geometry may still hold what it had before the window manager
// framed it.
QMargins Reported(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

Qt::WindowFlags ModalDialogFlags(TDialogFrame frame) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame == TDialogFrame::Resizable) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

QMargins EstimatedFrameMargins(const QWidget& window) {
  const QMargins own = Reported(window);
  if (!own.isNull()) return own;
  const QWidget* parent = window.parentWidget();
  if (parent == nullptr) return {};
  const QWidget* owner = parent->window();
  if (!owner->isVisible()) return {};
  // The owner's bottom edge may carry a grip for resizing that a dialog of
  // fixed size does not get: its bottom is then as plain as its sides.
  const QMargins framed = Reported(*owner);
  const bool fixed = window.minimumSize() == window.maximumSize();
  return {framed.left(), framed.top(), framed.right(), fixed ? framed.left() : framed.bottom()};
}

}  // namespace kardomel
