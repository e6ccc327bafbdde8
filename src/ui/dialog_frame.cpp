#include "ui/dialog_frame.h"

#include <QRect>
#include <QWidget>

namespace kardomel {

namespace {

QMargins Between(const QRect& frame, const QRect& client) {
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

}  // namespace

Qt::WindowFlags ModalDialogFlags(TDialogFrame frame) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame == TDialogFrame::Resizable) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

QMargins EstimatedFrameMargins(const QWidget& window) {
  const QMargins own = Between(window.frameGeometry(), window.geometry());
  if (!own.isNull()) return own;
  const QWidget* parent = window.parentWidget();
  if (parent == nullptr) return {};
  const QWidget* owner = parent->window();
  if (!owner->isVisible()) return {};
  // The owner's bottom edge may carry a grip for resizing that a dialog of
  // fixed size does not get: its bottom is then as plain as its sides.
  const QMargins framed = Between(owner->frameGeometry(), owner->geometry());
  const bool fixed = window.minimumSize() == window.maximumSize();
  return {framed.left(), framed.top(), framed.right(), fixed ? framed.left() : framed.bottom()};
}

}  // namespace kardomel
