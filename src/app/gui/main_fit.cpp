// SPDX-License-Identifier: GPL-3.0-or-later
// The window's minimum size: the one it has by design, raised where the
// captions of the current font would not fit, so that no check box, radio
// button or label is ever cut off; on a smaller screen (or at a large scale
// factor) it gives way to the work area and the panes scroll.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>

#include "app/gui/frm_main.h"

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
  const QSize frame = frameGeometry().size() - size();
  setMinimumSize(FCaptionsMinimum.boundedTo(shown->availableGeometry().size() - frame));
}

}  // namespace kardomel
