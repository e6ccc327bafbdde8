// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/update/standard_box.h"

#include <QMessageBox>

namespace kardomel {
namespace {

TStandardErrorBox& Installed() {
  // A function-local static is built on first use, so installing a box works whatever the order of
  // static initialization.
  static TStandardErrorBox box;
  return box;
}

}  // namespace

TStandardErrorBox SetStandardErrorBox(TStandardErrorBox box) {
  TStandardErrorBox previous = std::move(Installed());
  Installed() = std::move(box);
  return previous;
}

void ShowStandardErrorBox(QWidget* parent, const QString& title, const QString& text) {
  // An empty std::function tests false, so after SetStandardErrorBox({}) the QMessageBox is shown.
  if (Installed()) {
    Installed()(parent, title, text);
    return;
  }
  QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

}  // namespace kardomel
