// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's frame: the tabs (each made in a file of its own),
// OK and Abbrechen, the options in and out as one value, and the checks on
// closing.
#include "dialogs/frm_info.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "dialogs/frm_info_widgets.h"
#include "ui/desktop_launcher.h"
#include "ui/dialog_frame.h"
#include "ui/qt_interaction.h"
#include "ui/qt_text.h"

namespace kardomel {

using info_widgets::AddTab;
using info_widgets::Named;

// The tabs are created first and the buttons last, because CreateButtons puts PageControl into the
// main layout. The two click handlers run here and again in showEvent, so whatever they derive
// from the send-to and encrypt boxes matches the boxes both at construction and after SetOptions
// has changed them.
TFrmInfo::TFrmInfo(QWidget* parent)
    : TqelBaseForm(parent,
                   ModalDialogFlags(TDialogFrame::Fixed) | Qt::MSWindowsFixedSizeDialogHint),
      versionFormat_(QStringLiteral("Version %s")) {
  setObjectName("FrmInfo");
  setWindowTitle(QStringLiteral("Einstellungen"));
  // The topic of the program's help for this dialog.
  setProperty("HelpContext", 2);

  PageControl = Named(new QTabWidget(this), "PageControl");
  TabInfo = AddTab(*PageControl, QStringLiteral("Info"), "TabInfo");
  TabGeneral = AddTab(*PageControl, QStringLiteral("Allgemein"), "TabGeneral");
  TabShell = AddTab(*PageControl, QStringLiteral("Verknüpfung"), "TabShell");
  TabZip = AddTab(*PageControl, QStringLiteral("Zip"), "TabZip");

  CreateInfoTab();
  CreateGeneralTab();
  CreateShellTab();
  CreateZipTab();
  CreateButtons();

  ChkSendToClick();
  ChkEncryptClick();
}

// The fixed-size constraint makes the dialog take its layout's size hint, matching the fixed
// frame. OK goes through accept into done, where the closing checks run. Cancel is not
// auto-default, so Enter answers OK.
void TFrmInfo::CreateButtons() {
  BtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOk");
  BtnOk->setDefault(true);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  BtnCancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BtnCancel");
  BtnCancel->setAutoDefault(false);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(PageControl, 1);
  main->addLayout(buttons);
  main->setSizeConstraint(QLayout::SetFixedSize);
}

TFrmInfo::~TFrmInfo() = default;

void TFrmInfo::SetInteraction(TInteraction* interaction) { interaction_ = interaction; }

void TFrmInfo::SetLauncher(TLauncher* opener) { launcher_ = opener; }

// Falls back to DesktopLauncher while no launcher was set.
TLauncher& TFrmInfo::Launcher() { return launcher_ != nullptr ? *launcher_ : DesktopLauncher(); }

// Without a caller's interaction, the form makes one TQtInteraction on first use and reuses it for
// every later question.
TInteraction& TFrmInfo::Questions() {
  if (interaction_ != nullptr) return *interaction_;
  if (!ownInteraction_) ownInteraction_ = std::make_unique<TQtInteraction>(this);
  return *ownInteraction_;
}

void TFrmInfo::SetVersionText(const QString& version) {
  LblVersion->setText(QString(versionFormat_).replace(QStringLiteral("%s"), version));
}

// Recovery is 0 when its box is unchecked and the spin box's value otherwise; for example, a
// checked box with 5 gives 5. Any state but ZipCrypto reads as Aes256.
TOptions TFrmInfo::Options() const {
  TOptions o;
  o.Hints = ChkHints->isChecked();
  o.GridLines = ChkGridLines->isChecked();
  o.KdmFile = ChkKdmFile->isChecked();
  o.Checksums = ChkChecksums->isChecked();
  o.ShellScript = ChkShellScript->isChecked();
  o.Recovery = ChkRecovery->isChecked() ? SpnRecovery->value() : 0;
  o.SendTo = ChkSendTo->isChecked();
  o.Automatic = ChkAutomaticaly->isChecked();
  o.SplitSel = RadSplitSel->isChecked();
  o.SplitFolder = ToStdString(EdtSplitFolder->text());
  o.DstSize = ToStdString(CbxDstSize->currentText());
  o.KittSel = RadKittSel->isChecked();
  o.KittFolder = ToStdString(EdtKittFolder->text());
  o.Zip.HighCompression = RadHiCompress->isChecked();
  o.Zip.StorePaths = ChkDirNames->isChecked();
  o.Zip.Sfx = ChkSfx->isChecked();
  o.Zip.Encrypt = ChkEncrypt->isChecked();
  o.Zip.Password = ToStdString(EdtPsw->text());
  o.Zip.Encryption = RadZipCrypto->isChecked() ? TZipEncryption::ZipCrypto : TZipEncryption::Aes256;
  return o;
}

void TFrmInfo::SetOptions(const TOptions& o) {
  ChkHints->setChecked(o.Hints);
  ChkKdmFile->setChecked(o.KdmFile);
  ChkGridLines->setChecked(o.GridLines);
  ChkChecksums->setChecked(o.Checksums);
  ChkShellScript->setChecked(o.ShellScript);
  ChkRecovery->setChecked(o.Recovery > 0);
  // For 0, the spin box keeps its earlier value and is only disabled through the check box.
  if (o.Recovery > 0) SpnRecovery->setValue(o.Recovery);
  ChkSendTo->setChecked(o.SendTo);
  ChkAutomaticaly->setChecked(o.Automatic);
  RadKittSel->setChecked(o.KittSel);
  RadKittSrc->setChecked(!o.KittSel);
  EdtKittFolder->setText(ToQString(o.KittFolder));
  RadSplitSel->setChecked(o.SplitSel);
  RadSplitSrc->setChecked(!o.SplitSel);
  EdtSplitFolder->setText(ToQString(o.SplitFolder));
  CbxDstSize->setEditText(ToQString(o.DstSize));
  RadLoCompress->setChecked(!o.Zip.HighCompression);
  RadHiCompress->setChecked(o.Zip.HighCompression);
  ChkDirNames->setChecked(o.Zip.StorePaths);
  ChkSfx->setChecked(o.Zip.Sfx);
  ChkEncrypt->setChecked(o.Zip.Encrypt);
  // Both password fields get the stored password, so an unchanged password passes PasswordsMatch
  // on closing.
  EdtPsw->setText(ToQString(o.Zip.Password));
  EdtPswRepeat->setText(ToQString(o.Zip.Password));
  RadZipCrypto->setChecked(o.Zip.Encryption == TZipEncryption::ZipCrypto);
  RadAes256->setChecked(o.Zip.Encryption == TZipEncryption::Aes256);
}

// Options are read back only after an accepted close; Abbrechen or the close box give nullopt.
std::optional<TOptions> TFrmInfo::Edit(const TOptions& current) {
  SetOptions(current);
  // The size field shows its tooltip for the stored size as it opens.
  CbxDstSizeExit();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Options();
}

// A password mismatch ends the check before the folder rules. Those rules apply only with send-to
// on, and both run so that each empty folder field gets its own message.
bool TFrmInfo::FormCloseQuery() {
  if (!PasswordsMatch()) return false;
  if (!ChkSendTo->isChecked()) return true;
  bool allowed = true;
  if (ChkAutomaticaly->isChecked() && RadSplitSel->isChecked() &&
      EdtSplitFolder->text().isEmpty()) {
    Questions().ShowMessageDialog("Verzeichnis ungültig.",
                                  "Geben Sie einen gültigen Split-Verzeichnispfad ein.",
                                  TMsgKind::Error, mbOK);
    allowed = false;
  }
  if (RadKittSel->isChecked() && EdtKittFolder->text().isEmpty()) {
    Questions().ShowMessageDialog("Verzeichnis ungültig.",
                                  "Geben Sie einen gültigen Kitt-Verzeichnispfad ein.",
                                  TMsgKind::Error, mbOK);
    allowed = false;
  }
  return allowed;
}

void TFrmInfo::showEvent(QShowEvent* event) {
  CenterOnPrimaryScreen();
  TqelBaseForm::showEvent(event);
  // The dialog always opens on the Info tab, whichever tab was shown when it last closed.
  PageControl->setCurrentWidget(TabInfo);
  ChkSendToClick();
  ChkEncryptClick();
  BtnOk->setFocus();
}

void TFrmInfo::done(int result) {
  // Only an accepted close is checked and can be held back; a rejected close always goes through.
  // The size field's exit handling then runs for each close that proceeds.
  if (result == QDialog::Accepted && !FormCloseQuery()) return;
  CbxDstSizeExit();
  TqelBaseForm::done(result);
}

bool TFrmInfo::eventFilter(QObject* watched, QEvent* event) {
  const bool sizeField = watched == CbxDstSize || watched == CbxDstSize->lineEdit();
  // Key presses on the combo box or its line edit go to RejectSizeKey, whose result decides
  // whether the key is swallowed.
  if (sizeField && event->type() == QEvent::KeyPress)
    return RejectSizeKey(*static_cast<QKeyEvent*>(event));
  // Focus that moves to the drop-down popup does not count as leaving the size field.
  if (watched == CbxDstSize && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    CbxDstSizeExit();
  // A left-button release on the home image acts like a click on the web address.
  if (watched == ImgHome && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    EdtWWWClick();
  return TqelBaseForm::eventFilter(watched, event);
}

}  // namespace kardomel
