// SPDX-License-Identifier: GPL-3.0-or-later
// The path line above each folder tree: it names the folder the tree shows,
// and a folder typed there and confirmed with Enter is shown, as in the
// address bar of a file manager.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"
#include "ui/qt_text.h"

namespace kardomel {

QLineEdit* TFrmMain::CreatePathLine(const char* name, TShellTree* tree) {
  auto* line = new QLineEdit;
  line->setObjectName(QString::fromLatin1(name));
  line->setToolTip(QStringLiteral("Ordnerpfad eingeben und mit Enter öffnen"));
  connect(tree, &TShellTree::FolderChanged, line,
          [line](const QString& folder) { line->setText(QDir::toNativeSeparators(folder)); });
  connect(line, &QLineEdit::returnPressed, this,
          [this, line, tree] { GoToTypedFolder(*line, *tree); });
  return line;
}

void TFrmMain::GoToTypedFolder(QLineEdit& line, TShellTree& tree) {
  QString typed = line.text().trimmed();
  if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/")))
    typed = QDir::homePath() + typed.mid(1);
  const QFileInfo folder(typed);
  if (typed.isEmpty() || !folder.isAbsolute() || !folder.isDir()) {
    Questions().ShowMessageDialog("Ordner nicht gefunden.",
                                  "Den Ordner \"" + ToStdString(typed) +
                                      "\" gibt es nicht.\rGeben Sie einen vorhandenen Ordner ein.",
                                  TMsgKind::Warning, mbOK);
    line.setText(ToQString(tree.SelectedPathName()));
    return;
  }
  tree.SetSelectedPathName(ToStdString(QDir::cleanPath(folder.absoluteFilePath())));
}

}  // namespace kardomel
