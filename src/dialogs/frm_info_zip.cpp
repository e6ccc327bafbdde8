// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's tab "Zip": how the archive before a split is packed
// and protected.
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "dialogs/frm_info.h"
#include "dialogs/frm_info_widgets.h"
#include "engine/interaction.h"

namespace kardomel {

using info_widgets::Named;
using info_widgets::Pair;

// Each Pair checks its first button, so low compression and AES-256 are the defaults; then the
// check boxes, the password row and the method pair are laid out in one column.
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
  EdtPswRepeat = Named(new QLineEdit(TabZip), "EdtPswRepeat");
  // Both fields start masked; the ChkShowPsw handler below switches them together.
  for (QLineEdit* field : {EdtPsw, EdtPswRepeat}) field->setEchoMode(QLineEdit::Password);
  EdtPsw->setPlaceholderText(QStringLiteral("Passwort"));
  EdtPswRepeat->setPlaceholderText(QStringLiteral("Passwort wiederholen"));
  ChkShowPsw = Named(new QCheckBox(QStringLiteral("anzeigen"), TabZip), "ChkShowPsw");
  RadAes256 = Named(new QRadioButton(QStringLiteral("AES-256 (empfohlen)"), TabZip), "RadAes256");
  RadZipCrypto = Named(
      new QRadioButton(QStringLiteral("ZipCrypto (kompatibel mit dem Windows-Explorer)"), TabZip),
      "RadZipCrypto");
  Pair(this, RadAes256, RadZipCrypto);
  {
    auto* box = new QVBoxLayout(TabZip);
    box->addWidget(RadLoCompress);
    box->addWidget(RadHiCompress);
    box->addSpacing(8);
    box->addWidget(ChkDirNames);
    box->addWidget(ChkSfx);
    box->addWidget(ChkEncrypt);
    auto* fields = new QHBoxLayout;
    fields->addWidget(EdtPsw);
    fields->addWidget(EdtPswRepeat);
    fields->addWidget(ChkShowPsw);
    box->addLayout(fields);
    box->addWidget(RadAes256);
    box->addWidget(RadZipCrypto);
    box->addStretch();
  }
  // Toggled, not clicked, so a setChecked from code also updates the password controls.
  connect(ChkEncrypt, &QCheckBox::toggled, this, &TFrmInfo::ChkEncryptClick);
  // The handler gets the new state, so both fields always share one echo mode.
  connect(ChkShowPsw, &QCheckBox::toggled, this, [this](bool shown) {
    for (QLineEdit* field : {EdtPsw, EdtPswRepeat})
      field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
}

void TFrmInfo::ChkEncryptClick() {
  // ChkEncrypt's own enabling counts too: a disabled but ticked box still greys out the password
  // controls.
  const bool on = ChkEncrypt->isEnabled() && ChkEncrypt->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{ChkShowPsw, RadAes256, RadZipCrypto})
    control->setEnabled(on);
  // The background tells the state in every colour group, so that the grey
  // shows whatever the window's activation.
  for (QLineEdit* field : {EdtPsw, EdtPswRepeat}) {
    field->setEnabled(on);
    // The application's standard palette for a line edit, not the field's palette, so repeated
    // calls do not build on colours set earlier.
    const QPalette standard = QApplication::palette(field);
    QPalette palette = field->palette();
    // setColor without a group sets every colour group at once: an enabled field gets the normal
    // Active base colour, a disabled one the Active button colour as its grey.
    palette.setColor(QPalette::Base, on ? standard.color(QPalette::Active, QPalette::Base)
                                        : standard.color(QPalette::Active, QPalette::Button));
    field->setPalette(palette);
  }
}

bool TFrmInfo::PasswordsMatch() {
  // Passes when encryption is off, whatever the fields hold, or when both texts are equal; two
  // empty fields count as matching.
  if (!ChkEncrypt->isChecked() || EdtPsw->text() == EdtPswRepeat->text()) return true;
  Questions().ShowMessageDialog(
      "Passwörter verschieden.",
      "Das Passwort und seine Wiederholung stimmen nicht überein. Mit einem vertippten Passwort "
      "ließe sich das Archiv nicht mehr öffnen.\rBitte geben Sie das Passwort zweimal gleich ein.",
      TMsgKind::Error, mbOK);
  // The Zip tab is brought to the front first, so the repetition field is visible when it takes
  // the focus.
  PageControl->setCurrentWidget(TabZip);
  EdtPswRepeat->setFocus();
  // False keeps the dialog open for another try.
  return false;
}

}  // namespace kardomel
