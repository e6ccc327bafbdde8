// SPDX-License-Identifier: GPL-3.0-or-later
// Join mode names the file it will write: "Ziel: <path>" in the status bar
// while the window is idle, following the extension field and the
// destination choice.
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"
#include "support/path_names.h"
#include "ui/qt_text.h"

namespace kardomel {

std::string TFrmMain::JoinTargetPath() const {
  if (FMode != TSelectionMode::Join || !FPreparedJoin) return {};
  const std::string extension = ToStdString(CbxDstExt->currentText());
  const std::string folder =
      RadSameDir->isChecked() ? FPreparedJoin->SourceFolder : TreeDst->SelectedPathName();
  return AddBackslash(folder) +
         ChangeFileExt(FPreparedJoin->SelectedName, extension.empty() ? "" : "." + extension);
}

void TFrmMain::ShowJoinTarget() {
  if (FBusy) return;  // the status bar shows the progress
  const std::string target = JoinTargetPath();
  if (target.empty()) {
    LblStatus->clear();
    LblStatus->setToolTip(QString());
    return;
  }
  const QString text = QStringLiteral("Ziel: ") + ToQString(target);
  // A long path keeps its start and the file name.
  LblStatus->setText(
      LblStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, qMax(LblStatus->width(), 200)));
  LblStatus->setToolTip(text);
}

}  // namespace kardomel
