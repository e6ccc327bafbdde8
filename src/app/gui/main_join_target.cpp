// SPDX-License-Identifier: GPL-3.0-or-later
// Join mode names the file it will write: "Ziel: <path>" in the status bar
// while the window is idle, following the extension field and the
// destination choice. The name comes from the engine's own rule, from the
// very input the join button hands over, so that the two cannot differ.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"
#include "engine/join_prepare.h"
#include "ui/qt_text.h"

namespace kardomel {

TJoinInput TFrmMain::JoinInputFromWindow() const {
  TJoinInput input = *FPreparedJoin;
  // The field shows the descriptor's extension (locked) or the typed one.
  input.Extension = ToStdString(CbxDstExt->currentText());
  input.SameDir = RadSameDir->isChecked();
  input.DestFolder = TreeDst->SelectedPathName();
  input.DeleteParts = ChkDelete->isChecked();
  return input;
}

std::string TFrmMain::JoinTargetPath() const {
  if (FMode != TSelectionMode::Join || !FPreparedJoin) return {};
  return JoinedFilePath(*FEnv, JoinInputFromWindow());
}

void TFrmMain::ShowJoinTarget() {
  if (FBusy) return;  // the status bar shows the progress
  if (FMode != TSelectionMode::Join || !FPreparedJoin) {
    LblStatus->clear();
    LblStatus->setToolTip(QString());
    return;
  }
  const std::string target = JoinTargetPath();
  const QString text =
      target.empty() ? QStringLiteral("Ziel: Dateiendung fehlt") : "Ziel: " + ToQString(target);
  // A long path keeps its start and the file name.
  LblStatus->setText(
      LblStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, qMax(LblStatus->width(), 200)));
  LblStatus->setToolTip(text);
}

}  // namespace kardomel
