// The options dialog's tab "Allgemein": hints, grid lines and the files a
// split writes beside its parts.
#include <QBoxLayout>
#include <QCheckBox>

#include "dialogs/frm_info.h"
#include "dialogs/frm_info_widgets.h"

namespace kardomel {

using info_widgets::Named;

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
  {
    auto* box = new QVBoxLayout(TabGeneral);
    box->addWidget(ChkHints);
    box->addWidget(ChkGridLines);
    box->addWidget(ChkKdmFile);
    box->addWidget(ChkChecksums);
    box->addWidget(ChkShellScript);
    box->addStretch();
  }
}

}  // namespace kardomel
