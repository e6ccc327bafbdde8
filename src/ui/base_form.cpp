// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "ui/dialog_frame.h"
#include "ui/form_look.h"

namespace kardomel {

TqelBaseForm::TqelBaseForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  // The gradient depends on the height: a resize must repaint everything,
  // and children are painted over it, never under it.
  setAttribute(Qt::WA_StaticContents, false);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

TqelBaseForm::~TqelBaseForm() = default;

void TqelBaseForm::SetKeyPreview(bool on) {
  if (on == KeyPreview()) return;
  if (on)
    keyPreview_ =
        std::make_unique<TKeyPreview>(*this, [this](QKeyEvent& key) { FormKeyDown(key); });
  else
    keyPreview_.reset();
}

void TqelBaseForm::CenterOnPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Before its first show the form has no frame yet; centring the bare
  // client would put it lower by half the title bar the next time.
  const QMargins margins = EstimatedFrameMargins(*this);
  QRect client = geometry();
  QRect frame = client.marginsAdded(margins);
  frame.moveCenter(screen->availableGeometry().center());
  client.moveTopLeft(frame.topLeft() + QPoint(margins.left(), margins.top()));
  setGeometry(client);
}

void TqelBaseForm::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintOffice2003Background(*this, painter);
}

void TqelBaseForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToPrimaryScreen(*this);
  LightenDisabledEdits(*this);
}

bool TqelBaseForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && FFirstActivate) {
    FFirstActivate = false;
    FirstActivate();
  }
  return QDialog::event(event);
}

}  // namespace kardomel
