// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's tab "Verknüpfung": the desktop link, where the
// automatic split and join write, and the default part size with its key
// filter.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "dialogs/frm_bytes.h"
#include "dialogs/frm_info.h"
#include "dialogs/frm_info_widgets.h"
#include "engine/interaction.h"
#include "engine/part_size.h"
#include "support/numbers.h"
#include "ui/qt_text.h"
#include "ui/size_field.h"
#include "ui/size_text.h"

namespace kardomel {

using info_widgets::BrowseButton;
using info_widgets::Named;
using info_widgets::Pair;

void TFrmInfo::CreateShellTab() {
  ChkSendTo =
      Named(new QCheckBox(QStringLiteral("Verknüpfung zu Kardomel-Dateien erstellen"), TabShell),
            "ChkSendTo");
  ChkAutomaticaly =
      Named(new QCheckBox(QStringLiteral("Automatisch splitten im"), TabShell), "ChkAutomaticaly");
  RadSplitSrc =
      Named(new QRadioButton(QStringLiteral("Quellverzeichnis"), TabShell), "RadSplitSrc");
  RadSplitSel =
      Named(new QRadioButton(QStringLiteral("gewählten Verzeichnis"), TabShell), "RadSplitSel");
  Pair(this, RadSplitSrc, RadSplitSel);
  EdtSplitFolder = Named(new QLineEdit(TabShell), "EdtSplitFolder");
  EdtSplitFolder->setReadOnly(true);
  BtnSplittFolder = BrowseButton(TabShell, "BtnSplittFolder", QStringLiteral("Pfad auswählen"));
  LblSplitSize =
      Named(new QLabel(QStringLiteral("Standardsplitgröße (Bytes)"), TabShell), "LblSplitSize");
  CbxDstSize = Named(new QComboBox(TabShell), "CbxDstSize");
  CbxDstSize->setEditable(true);
  // The list learns by CbxDstSizeExit's rule, not by Qt's on Enter.
  CbxDstSize->setInsertPolicy(QComboBox::NoInsert);
  for (const TSizePreset& preset : kSizePresets)
    CbxDstSize->addItem(QString::fromUtf8(preset.Label));
  CbxDstSize->setEditText(QString::fromUtf8(kSizePresets[0].Label));
  LblSplitSize->setBuddy(CbxDstSize);
  BtnUnit = BrowseButton(TabShell, "BtnUnit", QStringLiteral("Dateigröße berechnen"));
  LblKitt = Named(new QLabel(QStringLiteral("Automatisch kitten im"), TabShell), "LblKitt");
  RadKittSrc = Named(new QRadioButton(QStringLiteral("Quellverzeichnis"), TabShell), "RadKittSrc");
  RadKittSel =
      Named(new QRadioButton(QStringLiteral("gewählten Verzeichnis"), TabShell), "RadKittSel");
  Pair(this, RadKittSrc, RadKittSel);
  EdtKittFolder = Named(new QLineEdit(TabShell), "EdtKittFolder");
  BtnKittFolder = BrowseButton(TabShell, "BtnKittFolder", QStringLiteral("Pfad auswählen"));
  {
    auto* grid = new QGridLayout(TabShell);
    grid->addWidget(ChkSendTo, 0, 0, 1, 3);
    grid->setRowMinimumHeight(1, 8);
    grid->addWidget(ChkAutomaticaly, 2, 0, 1, 3);
    grid->addWidget(RadSplitSrc, 3, 0, 1, 3);
    grid->addWidget(RadSplitSel, 4, 0);
    grid->addWidget(EdtSplitFolder, 4, 1);
    grid->addWidget(BtnSplittFolder, 4, 2);
    grid->addWidget(LblSplitSize, 5, 0);
    grid->addWidget(CbxDstSize, 5, 1);
    grid->addWidget(BtnUnit, 5, 2);
    grid->setRowMinimumHeight(6, 8);
    grid->addWidget(LblKitt, 7, 0, 1, 3);
    grid->addWidget(RadKittSrc, 8, 0, 1, 3);
    grid->addWidget(RadKittSel, 9, 0);
    grid->addWidget(EdtKittFolder, 9, 1);
    grid->addWidget(BtnKittFolder, 9, 2);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 200);
  }
  // Toggled rather than clicked: the settings file sets the boxes too.
  connect(ChkSendTo, &QCheckBox::toggled, this, &TFrmInfo::ChkSendToClick);
  connect(ChkAutomaticaly, &QCheckBox::toggled, this, &TFrmInfo::ChkAutomaticalyClick);
  connect(BtnSplittFolder, &QToolButton::clicked, this, &TFrmInfo::BtnSplittFolderClick);
  connect(BtnKittFolder, &QToolButton::clicked, this, &TFrmInfo::BtnKittFolderClick);
  connect(BtnUnit, &QToolButton::clicked, this, &TFrmInfo::BtnUnitClick);
  // Picking an entry from the list; leaving the field is seen in eventFilter.
  connect(CbxDstSize, &QComboBox::activated, this, [this] { CbxDstSizeExit(); });
  CbxDstSize->installEventFilter(this);
  CbxDstSize->lineEdit()->installEventFilter(this);
}

void TFrmInfo::ChkSendToClick() {
  const bool on = ChkSendTo->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{ChkAutomaticaly, LblKitt, RadKittSrc,
                                                    RadKittSel, BtnKittFolder, EdtKittFolder})
    w->setEnabled(on);
  ChkAutomaticalyClick();
}

void TFrmInfo::ChkAutomaticalyClick() {
  const bool on = ChkSendTo->isChecked() && ChkAutomaticaly->isChecked();
  for (QWidget* w :
       std::initializer_list<QWidget*>{RadSplitSrc, RadSplitSel, EdtSplitFolder, BtnSplittFolder,
                                       LblSplitSize, CbxDstSize, BtnUnit})
    w->setEnabled(on);
}

void TFrmInfo::BtnSplittFolderClick() {
  std::string chosen;
  if (!Questions().BrowseFolder(ToStdString(EdtSplitFolder->text()), chosen)) return;
  EdtSplitFolder->setText(ToQString(chosen));
  RadSplitSel->setChecked(true);
}

void TFrmInfo::BtnKittFolderClick() {
  std::string chosen;
  if (!Questions().BrowseFolder(ToStdString(EdtKittFolder->text()), chosen)) return;
  EdtKittFolder->setText(ToQString(chosen));
  RadKittSel->setChecked(true);
}

void TFrmInfo::CbxDstSizeExit() {
  CbxDstSize->setEditText(ToQString(ResolvePresetLabel(ToStdString(CbxDstSize->currentText()))));
  const QString text = CbxDstSize->currentText();
  const int64_t value = StrToInt64Def(ToStdString(text), 0);
  CbxDstSize->setToolTip(QString());
  if (value <= 0) return;
  LearnListEntry(*CbxDstSize, QString::number(value), text);
  CbxDstSize->setToolTip(SizeFieldHint(value));
}

void TFrmInfo::BtnUnitClick() {
  TFrmBytes dialog(this);
  // One field height lower than the main window's: the field stays readable
  // above the small dialog. A number it cannot read goes to its own error box.
  dialog.PlaceBelow(*CbxDstSize, 2);
  if (dialog.exec() != QDialog::Accepted) return;
  CbxDstSize->setEditText(QString::number(dialog.Bytes()));
  CbxDstSizeExit();
}
bool TFrmInfo::RejectSizeKey(const QKeyEvent& event) {
  // Shortcuts (copy, paste, select all) stay usable; a pasted text that is no
  // number reads as 0 when the field is evaluated.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  // Keys without a character (arrows, Delete, Tab, Escape) move or act, they
  // do not type.
  if (text.isEmpty() || event.key() == Qt::Key_Delete || event.key() == Qt::Key_Tab ||
      event.key() == Qt::Key_Backtab || event.key() == Qt::Key_Escape)
    return false;
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Return ||
      event.key() == Qt::Key_Enter)
    return false;
  return !(text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'));
}

}  // namespace kardomel
