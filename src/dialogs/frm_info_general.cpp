// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's tab "Allgemein": hints, grid lines and the files a
// split writes beside its parts, recovery data with their percentage among
// them.
#include <QBoxLayout>
#include <QCheckBox>
#include <QSpinBox>

#include "dialogs/frm_info.h"
#include "dialogs/frm_info_widgets.h"

namespace kardomel {

using info_widgets::Named;

// Builds the tab's widgets with their defaults (hints and KDM file ticked, the other boxes
// unticked, recovery at 10 %), then lays them out in one column, with the recovery box and its
// spin box side by side on one row.
void TFrmInfo::CreateGeneralTab() {
  ChkHints = Named(new QCheckBox(QStringLiteral("Hinweise anzeigen"), TabGeneral), "ChkHints");
  ChkHints->setChecked(true);
  ChkGridLines =
      Named(new QCheckBox(QStringLiteral("Linien in der Dateiansicht anzeigen"), TabGeneral),
            "ChkGridLines");
  ChkKdmFile =
      Named(new QCheckBox(QStringLiteral("KDM-File immer erzeugen"), TabGeneral), "ChkKdmFile");
  ChkKdmFile->setToolTip(QStringLiteral("KDM-File enthält Informationen über Quelldatei"));
  ChkKdmFile->setChecked(true);
  ChkChecksums =
      Named(new QCheckBox(QStringLiteral("Prüfsummen erzeugen"), TabGeneral), "ChkChecksums");
  ChkChecksums->setToolTip(
      QStringLiteral("SHA-256- und CRC-Datei neben den Teildateien: sie zeigen beim Kitten, "
                     "welche Teildatei beschädigt ist"));
  ChkShellScript =
      Named(new QCheckBox(QStringLiteral("Shell-Skript erzeugen"), TabGeneral), "ChkShellScript");
  ChkShellScript->setToolTip(
      QStringLiteral("Skript zum Zusammenfügen unter Linux und macOS ohne Kardomel"));
  ChkRecovery = Named(new QCheckBox(QStringLiteral("Wiederherstellungsdaten erzeugen"), TabGeneral),
                      "ChkRecovery");
  ChkRecovery->setToolTip(
      QStringLiteral("PAR2-Dateien neben den Teildateien: fehlende oder beschädigte Teile bis zu "
                     "diesem Anteil der Datei lassen sich wiederherstellen, auch mit anderen "
                     "PAR2-Programmen"));
  SpnRecovery = Named(new QSpinBox(TabGeneral), "SpnRecovery");
  // Qt clamps any value set outside 1 to 100 to the nearer end, so 0 becomes 1 and 150 becomes
  // 100.
  SpnRecovery->setRange(1, 100);
  SpnRecovery->setValue(10);
  SpnRecovery->setSuffix(QStringLiteral(" %"));
  // Connected to toggled rather than clicked, so the spin box follows every change of the box,
  // including a setChecked from code.
  connect(ChkRecovery, &QCheckBox::toggled, this, &TFrmInfo::ChkRecoveryClick);
  // Applies the rule once at creation: ChkRecovery starts unticked, so SpnRecovery starts disabled
  // while still holding its 10.
  ChkRecoveryClick();
  {
    auto* box = new QVBoxLayout(TabGeneral);
    box->addWidget(ChkHints);
    box->addWidget(ChkGridLines);
    box->addWidget(ChkKdmFile);
    box->addWidget(ChkChecksums);
    box->addWidget(ChkShellScript);
    auto* recovery = new QHBoxLayout();
    recovery->addWidget(ChkRecovery);
    recovery->addWidget(SpnRecovery);
    // The stretch keeps the box and its spin box together at the left instead of spreading them
    // across the row.
    recovery->addStretch();
    box->addLayout(recovery);
    // The final stretch pushes all controls to the top when the tab is taller than they need.
    box->addStretch();
  }
}

// Only the enabling changes, so a percentage chosen earlier survives unticking and ticking the box
// again.
void TFrmInfo::ChkRecoveryClick() { SpnRecovery->setEnabled(ChkRecovery->isChecked()); }

}  // namespace kardomel
