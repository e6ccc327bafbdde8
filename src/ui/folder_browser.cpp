// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folder_browser.h"

#include <QDir>
#include <QFileDialog>

#include "ui/dialog_frame.h"

namespace kardomel {

bool TFolderBrowser::Execute(QWidget* parent, const QString& preset, QString& chosen) {
  // Qt's own dialog, not the desktop's: it carries our German labels on
  // every desktop and can be driven by the window's tests.
  QFileDialog dialog(parent, QStringLiteral("Ordner auswählen"));
  dialog.setWindowFlags(ModalDialogFlags(TDialogFrame::Resizable));
  dialog.setObjectName("DlgFolderBrowser");
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Together with Directory mode, only folders are listed and only a folder can be confirmed.
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Aktueller Ordner"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Ordner:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
  // Preset wins, then last_, then the home folder: an empty preset with last_ "/srv" starts in
  // /srv.
  QString start = !preset.isEmpty() ? preset : last_;
  if (start.isEmpty()) start = QDir::homePath();
  dialog.setDirectory(start);

  // An accepted dialog with no selection counts as not confirmed.
  const bool confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (confirmed) {
    // cleanPath drops a trailing '/' and resolves "..": "/srv/data/" becomes "/srv/data".
    chosen = QDir::cleanPath(dialog.selectedFiles().constFirst());
    last_ = chosen;
  } else {
    // After a cancel, last_ holds the folder the dialog showed when it closed, so the next call
    // without preset opens there again.
    last_ = dialog.directory().absolutePath();
  }
  return confirmed;
}

}  // namespace kardomel
