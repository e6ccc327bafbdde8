// The options dialog's tab "Zip": how the archive before a split is packed
// and protected.
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "dialogs/frm_info.h"
#include "dialogs/frm_info_widgets.h"

namespace kardomel {

using info_widgets::Named;
using info_widgets::Pair;

void TFrmInfo::CreateZipTab() {
  RadLoCompress =
      Named(new QRadioButton(QStringLiteral("Niedrige Kompression"), TabZip), "RadLoCompress");
  RadHiCompress =
      Named(new QRadioButton(QStringLiteral("Hohe Kompression"), TabZip), "RadHiCompress");
  Pair(this, RadLoCompress, RadHiCompress);
  ChkDirNames = Named(new QCheckBox(QStringLiteral("Pfade speichern"), TabZip), "ChkDirNames");
  ChkDirNames->setChecked(true);
  ChkSfx = Named(new QCheckBox(QStringLiteral("Selbstauspackendes EXE-Archiv erstellen"), TabZip),
                 "ChkSfx");
  ChkEncrypt =
      Named(new QCheckBox(QStringLiteral("Archiv mit Passwort schützen"), TabZip), "ChkEncrypt");
  EdtPsw = Named(new QLineEdit(TabZip), "EdtPsw");
  EdtPsw->setEchoMode(QLineEdit::Normal);
  {
    auto* box = new QVBoxLayout(TabZip);
    box->addWidget(RadLoCompress);
    box->addWidget(RadHiCompress);
    box->addSpacing(8);
    box->addWidget(ChkDirNames);
    box->addWidget(ChkSfx);
    box->addWidget(ChkEncrypt);
    box->addWidget(EdtPsw);
    box->addStretch();
  }
  connect(ChkEncrypt, &QCheckBox::toggled, this, &TFrmInfo::ChkEncryptClick);
}

void TFrmInfo::ChkEncryptClick() {
  const bool on = ChkEncrypt->isEnabled() && ChkEncrypt->isChecked();
  EdtPsw->setEnabled(on);
  // The background tells the state in every colour group, so that the grey
  // shows whatever the window's activation.
  const QPalette standard = QApplication::palette(EdtPsw);
  QPalette palette = EdtPsw->palette();
  palette.setColor(QPalette::Base, on ? standard.color(QPalette::Active, QPalette::Base)
                                      : standard.color(QPalette::Active, QPalette::Button));
  EdtPsw->setPalette(palette);
}

}  // namespace kardomel
