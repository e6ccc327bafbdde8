// SPDX-License-Identifier: GPL-3.0-or-later
// The window's minimum size: the one it has by design, raised where the
// captions of the current font would not fit, so that no check box, radio
// button or label is ever cut off; on a smaller screen (or at a large scale
// factor) it gives way to the work area and the panes scroll.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>

#include "app/gui/frm_main.h"
#include "ui/dialog_frame.h"
#include "ui/form_look.h"

namespace kardomel {

void TFrmMain::GrowMinimumToFitCaptions() {
  // Buttons and labels may shrink below their text in a layout; held at
  // their size hint, they hand their width up to the panes, the splitter
  // and the window.
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) button->setMinimumWidth(button->sizeHint().width());
  }
  for (QLabel* label : findChildren<QLabel*>()) {
    if (!label->text().isEmpty() && !label->wordWrap())
      label->setMinimumWidth(label->sizeHint().width());
  }
  // An explicit minimum size takes precedence over the layout's; the larger
  // of both is taken.
  ensurePolished();
  if (layout() != nullptr) layout()->activate();
  setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
  FCaptionsMinimum = minimumSize();
}

void TFrmMain::ScrollWhenTheScreenIsSmaller() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ScrClient"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The window's own background shows through.
  scroll->viewport()->setAutoFillBackground(false);
  QWidget* panes = takeCentralWidget();
  scroll->setWidget(panes);
  panes->setAutoFillBackground(false);  // set by setWidget
  setCentralWidget(scroll);
  FitMinimumToScreen();
}

void TFrmMain::FitMinimumToScreen() {
  const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (shown == nullptr) return;
  // The frame counts as the user sees it; before the window manager framed
  // the window it has none.
  const QMargins frame = EstimatedFrameMargins(*this);
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  setMinimumSize(FCaptionsMinimum.boundedTo(shown->availableGeometry().size() - frameSize));
}

void TFrmMain::FitToScreen() {
  FFittedFrame = EstimatedFrameMargins(*this);
  FitMinimumToScreen();
  FitToPrimaryScreen(*this);
}

void TFrmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Shown before the window manager framed it, the window was fitted
  // without its title bar and borders, which may then reach past the work
  // area. The framing moves the window: it is fitted again with the frame.
  // A move by the user leaves the frame as it was, and the window where the
  // user put it.
  if (isVisible() && EstimatedFrameMargins(*this) != FFittedFrame) FitToScreen();
}

}  // namespace kardomel
