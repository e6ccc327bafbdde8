// SPDX-License-Identifier: GPL-3.0-or-later
// TFrmInfo, the options dialog "Einstellungen": its controls and defaults,
// the enabling rules, the close checks, the folder buttons, the size field
// and the links of the tab "Info".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/frm_bytes.h"
#include "dialogs/frm_info.h"
#include "dialogs/update/update_dlg.h"
#include "engine/part_size.h"
#include "fakes/scripted_interaction.h"
#include "fakes/url_catcher.h"
#include "modal_driver.h"
#include "support/maker.h"
#include "ui/desktop_launcher.h"
#include "ui/url_label.h"

namespace kardomel {
namespace {

using test::OnModal;
using testing::TCall;
using testing::TScriptedInteraction;

// German number format for the megabyte tooltip, as on the users' systems.
class TGermanLocale {
 public:
  // German number format, so tooltips are expected with a decimal comma such as "700,0".
  TGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~TGermanLocale() { QLocale::setDefault(saved_); }

 private:
  // Built before the constructor body runs, so it holds the previous default, which the destructor
  // puts back for later tests.
  QLocale saved_;
};

// Waits until Dialog is the active window, so that focus moves as for a user;
// a test's first window takes a moment on the offscreen platform.
bool Activated(QDialog& dialog) {
  dialog.activateWindow();
  // Returns false if the dialog never became active within qWaitForWindowActive's wait.
  return QTest::qWaitForWindowActive(&dialog);
}

TEST(FrmInfo, ControlsCaptionsAndDefaults) {
  TFrmInfo dialog;
  EXPECT_EQ(dialog.objectName(), "FrmInfo");
  EXPECT_EQ(dialog.windowTitle(), "Einstellungen");
  // Only the close button: the window manager's default buttons stay off.
  EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // The help context is read as a plain dynamic property.
  EXPECT_EQ(dialog.property("HelpContext").toInt(), 2);
  // ASSERT, because the loop below indexes all four tabs.
  ASSERT_EQ(dialog.PageControl->count(), 4);
  const char* tabs[] = {"Info", "Allgemein", "Verknüpfung", "Zip"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(dialog.PageControl->tabText(i), QString::fromUtf8(tabs[i])) << i;

  // Text: a button's or label's caption; Hint: the tooltip; Checked: -1 for
  // controls that are neither ticked nor checked.
  const struct {
    const char* name;
    QWidget* tab;
    const char* text;
    const char* hint;
    int checked;
  } controls[] = {
      {"LblProductName", dialog.TabInfo, "Kardomel", "", -1},
      {"LblVersion", dialog.TabInfo, "Version %s", "", -1},
      {"LblInfo", dialog.TabInfo, "Aktuelle Versionen und weitere Infos bei", "", -1},
      {"LblMail", dialog.TabInfo, kMakerMailAddress, "", -1},
      {"EdtWWW", dialog.TabInfo, kMakerWebAddress, "", -1},
      {"ImgHome", dialog.TabInfo, "", "Herstellerhomepage aufrufen", -1},
      {"BtnUpdate", dialog.TabInfo, "Auf neue Version überprüfen", "", 0},
      {"ChkHints", dialog.TabGeneral, "Hinweise anzeigen", "", 1},
      {"ChkGridLines", dialog.TabGeneral, "Linien in der Dateiansicht anzeigen", "", 0},
      {"ChkKdmFile", dialog.TabGeneral, "KDM-File immer erzeugen",
       "KDM-File enthält Informationen über Quelldatei", 1},
      {"ChkSendTo", dialog.TabShell, "Verknüpfung zu Kardomel-Dateien erstellen", "", 0},
      {"ChkAutomaticaly", dialog.TabShell, "Automatisch splitten im", "", 0},
      {"RadSplitSrc", dialog.TabShell, "Quellverzeichnis", "", 1},
      {"RadSplitSel", dialog.TabShell, "gewählten Verzeichnis", "", 0},
      {"BtnSplittFolder", dialog.TabShell, "...", "Pfad auswählen", 0},
      {"LblSplitSize", dialog.TabShell, "Standardsplitgröße (Bytes)", "", -1},
      {"BtnUnit", dialog.TabShell, "...", "Dateigröße berechnen", 0},
      {"LblKitt", dialog.TabShell, "Automatisch kitten im", "", -1},
      {"RadKittSrc", dialog.TabShell, "Quellverzeichnis", "", 1},
      {"RadKittSel", dialog.TabShell, "gewählten Verzeichnis", "", 0},
      {"BtnKittFolder", dialog.TabShell, "...", "Pfad auswählen", 0},
      {"RadLoCompress", dialog.TabZip, "Niedrige Kompression", "", 1},
      {"RadHiCompress", dialog.TabZip, "Hohe Kompression", "", 0},
      {"ChkDirNames", dialog.TabZip, "Pfade speichern", "", 1},
      {"ChkSfx", dialog.TabZip, "Selbstauspackendes EXE-Archiv erstellen", "", 0},
      {"ChkEncrypt", dialog.TabZip, "Archiv mit Passwort schützen", "", 0},
      {"ChkShowPsw", dialog.TabZip, "anzeigen", "", 0},
      {"RadAes256", dialog.TabZip, "AES-256 (empfohlen)", "", 1},
      {"RadZipCrypto", dialog.TabZip, "ZipCrypto (kompatibel mit dem Windows-Explorer)", "", 0},
      {"BtnOk", &dialog, "OK", "", 0},
      {"BtnCancel", &dialog, "Abbrechen", "", 0},
  };
  for (const auto& c : controls) {
    // Looked up under the given tab, which also proves the control sits on that tab.
    auto* widget = c.tab->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.name;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      EXPECT_EQ(button->text(), QString::fromUtf8(c.text)) << c.name;
      // Only buttons have a checked state; 0 and -1 both mean unchecked, since only 1 is compared
      // as checked.
      EXPECT_EQ(button->isChecked(), c.checked == 1) << c.name;
    }
    // Compared for every control, so an empty hint means the control must have no tooltip at all.
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.hint)) << c.name;
  }

  // Each radio pair is a choice of its own, though they share a tab sheet.
  dialog.RadSplitSel->setChecked(true);
  // Were all radios one group, checking RadSplitSel would clear RadKittSrc; it must stay checked
  // while each pair's own partner is cleared.
  dialog.RadHiCompress->setChecked(true);
  EXPECT_TRUE(dialog.RadKittSrc->isChecked());
  EXPECT_FALSE(dialog.RadSplitSrc->isChecked());
  EXPECT_FALSE(dialog.RadLoCompress->isChecked());

  ASSERT_EQ(dialog.CbxDstSize->count(), static_cast<int>(kSizePresets.size()));
  for (int i = 0; i < dialog.CbxDstSize->count(); ++i)
    EXPECT_EQ(dialog.CbxDstSize->itemText(i), QString::fromUtf8(kSizePresets[i].Label)) << i;
  // The first preset is the current entry at the start.
  EXPECT_EQ(dialog.CbxDstSize->currentText(), QString::fromUtf8(kSizePresets[0].Label));
  EXPECT_TRUE(dialog.EdtSplitFolder->isReadOnly());
  // The split folder can be set only by browsing; the join folder field also takes typing.
  EXPECT_FALSE(dialog.EdtKittFolder->isReadOnly());
  EXPECT_EQ(dialog.EdtPsw->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.EdtPswRepeat->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dialog.BtnOk->isDefault());

  EXPECT_TRUE(dialog.LblProductName->font().bold());
  EXPECT_GT(dialog.LblProductName->font().pointSizeF(), dialog.LblVersion->font().pointSizeF());
  EXPECT_EQ(dialog.EdtWWW->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog.ImgHome->cursor().shape(), Qt::PointingHandCursor);
  // The update check's file address is the maker's web address plus "/pad/kdm.xml".
  EXPECT_EQ(dialog.UpdateDlg->PadFileURL, QString(kMakerWebAddress) + "/pad/kdm.xml");

  dialog.SetVersionText("9.00");
  EXPECT_EQ(dialog.LblVersion->text(), "Version 9.00");
  // A second call must replace the version, not add to "Version 9.00".
  dialog.SetVersionText("9.01");  // the start-up may set it again
  EXPECT_EQ(dialog.LblVersion->text(), "Version 9.01");
}

TEST(FrmInfo, OptionsGoInAndComeOutAsOneValue) {
  TFrmInfo dialog;
  // The controls' start values and TOptions' defaults must agree, or a first start would save
  // different options from the ones shown.
  EXPECT_EQ(dialog.Options(), TOptions()) << "the dialog's design and a first start agree";
  TOptions changed;
  changed.Hints = false;
  changed.GridLines = true;
  changed.KdmFile = false;
  changed.Checksums = true;
  changed.ShellScript = true;
  changed.Recovery = 25;
  changed.SendTo = true;
  changed.Automatic = true;
  changed.SplitSel = true;
  // Non-ASCII folder and password text checks that the round trip keeps the characters intact.
  changed.SplitFolder = "/split/Ä/";
  changed.DstSize = "734000800";
  changed.KittSel = true;
  changed.KittFolder = "/kitt/";
  changed.Zip = {.HighCompression = true,
                 .StorePaths = false,
                 .Sfx = true,
                 .Encrypt = true,
                 .Password = "Geheim €",
                 .Encryption = TZipEncryption::ZipCrypto};
  dialog.SetOptions(changed);
  // Whole-struct comparison: every option written by SetOptions must come back unchanged from
  // Options.
  EXPECT_EQ(dialog.Options(), changed);
  EXPECT_TRUE(dialog.RadHiCompress->isChecked());
  EXPECT_FALSE(dialog.RadKittSrc->isChecked());
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("ChkChecksums")->isChecked());
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("ChkShellScript")->isChecked());
  // The shell script and recovery controls live on TabGeneral.
  EXPECT_EQ(dialog.ChkShellScript->parentWidget(), dialog.TabGeneral);
  EXPECT_TRUE(dialog.CbxDstSize->isEnabled()) << "the enabling rules follow the value";
  EXPECT_TRUE(dialog.EdtPsw->isEnabled());
  EXPECT_TRUE(dialog.SpnRecovery->isEnabled());
  EXPECT_EQ(dialog.SpnRecovery->parentWidget(), dialog.TabGeneral);
  dialog.SetOptions(TOptions());
  EXPECT_EQ(dialog.Options(), TOptions());
  // Back at the defaults, the recovery percentage is disabled again.
  EXPECT_FALSE(dialog.SpnRecovery->isEnabled()) << "no percentage without recovery data";
}

TEST(FrmInfo, EnablingFollowsTheShellAndAutomaticOptions) {
  const struct {
    // Join controls follow sendTo alone; split controls need both sendTo and automatic.
    bool sendTo, automatic;
    bool joinControls, splitControls;
  } cases[] = {
      {false, false, false, false},
      {false, true, false, false},  // automatic alone does not enable the split folder
      {true, false, true, false},
      {true, true, true, true},
  };
  TFrmInfo dialog;
  dialog.EdtSplitFolder->setText("/ziel/split");
  dialog.CbxDstSize->setEditText("123456");
  for (const auto& c : cases) {
    // In both orders, and always as a change, as a user or the settings
    // file makes it.
    for (bool automaticFirst : {false, true}) {
      // Setting the opposite value first makes each later setChecked a real change, since toggled
      // is emitted only when the state changes.
      dialog.ChkSendTo->setChecked(!c.sendTo);
      dialog.ChkAutomaticaly->setChecked(!c.automatic);
      if (automaticFirst) dialog.ChkAutomaticaly->setChecked(c.automatic);
      dialog.ChkSendTo->setChecked(c.sendTo);
      if (!automaticFirst) dialog.ChkAutomaticaly->setChecked(c.automatic);
      // A label such as "11 automatic first" for failure messages.
      const std::string at = std::to_string(c.sendTo) + std::to_string(c.automatic) +
                             (automaticFirst ? " automatic first" : " shell first");
      // ChkAutomaticaly belongs to the join group: it depends only on sendTo.
      for (QWidget* w : std::initializer_list<QWidget*>{dialog.ChkAutomaticaly, dialog.LblKitt,
                                                        dialog.RadKittSrc, dialog.RadKittSel,
                                                        dialog.BtnKittFolder, dialog.EdtKittFolder})
        EXPECT_EQ(w->isEnabled(), c.joinControls) << w->objectName().toStdString() << " " << at;
      for (QWidget* w : std::initializer_list<QWidget*>{
               dialog.RadSplitSrc, dialog.RadSplitSel, dialog.EdtSplitFolder,
               dialog.BtnSplittFolder, dialog.LblSplitSize, dialog.CbxDstSize, dialog.BtnUnit})
        EXPECT_EQ(w->isEnabled(), c.splitControls) << w->objectName().toStdString() << " " << at;
    }
  }
  // Disabled controls keep their values.
  EXPECT_EQ(dialog.EdtSplitFolder->text(), "/ziel/split");
  EXPECT_EQ(dialog.CbxDstSize->currentText(), "123456");
}

TEST(FrmInfo, PasswordFieldIsGreyAndKeepsItsTextWhileEncryptionIsOff) {
  TFrmInfo dialog;
  // The palette the edit would have without an override, used as the reference for both colours.
  const QPalette standard = QApplication::palette(dialog.EdtPsw);
  const QColor window = standard.color(QPalette::Active, QPalette::Base);
  const QColor buttonFace = standard.color(QPalette::Active, QPalette::Button);
  // If the normal base and the button face were equal, the grey could not be told apart, so the
  // test stops here.
  ASSERT_NE(window, buttonFace);

  EXPECT_FALSE(dialog.EdtPsw->isEnabled());
  EXPECT_EQ(dialog.EdtPsw->palette().color(QPalette::Active, QPalette::Base), buttonFace);

  // click() toggles the box and emits its signals as a user's click would.
  dialog.ChkEncrypt->click();
  EXPECT_TRUE(dialog.EdtPsw->isEnabled());
  EXPECT_EQ(dialog.EdtPsw->palette().color(QPalette::Active, QPalette::Base), window);
  dialog.EdtPsw->setText("geheim");

  dialog.ChkEncrypt->click();
  EXPECT_FALSE(dialog.EdtPsw->isEnabled());
  EXPECT_EQ(dialog.EdtPsw->palette().color(QPalette::Active, QPalette::Base), buttonFace);
  // Disabling keeps the typed password.
  EXPECT_EQ(dialog.EdtPsw->text(), "geheim");

  // The settings file may tick the box while the dialog is hidden; showing
  // it brings the field in line too.
  dialog.ChkEncrypt->setChecked(true);
  OnModal([&](QDialog& d) {
    EXPECT_TRUE(dialog.EdtPsw->isEnabled());
    d.reject();
  });
  dialog.exec();
}

// Options for one close attempt: which choices are made and what the folder
// fields hold.
struct TCloseCase {
  const char* what;
  // Which options are ticked, and for each folder whether the chosen-folder radio is selected
  // rather than the source folder.
  bool sendTo, automatic, splitSel, kittSel;
  const char* splitFolder;
  const char* kittFolder;
  const char* button;
  int result;                         // -1: the dialog stayed open
  std::vector<std::string> messages;  // the contents, in order
};

// A folder is checked only when its Sel radio is chosen and the shell option is on; the split
// folder also needs automatic splitting; only an empty field is refused, so paths that do not
// exist pass, and with both empty the split message comes first.
TEST(FrmInfo, OkChecksTheChosenFoldersOnlyWithTheShellOptionOn) {
  const char* kSplit = "Geben Sie einen gültigen Split-Verzeichnispfad ein.";
  const char* kKitt = "Geben Sie einen gültigen Kitt-Verzeichnispfad ein.";
  const TCloseCase cases[] = {
      {"both chosen, both empty", true, true, true, true, "", "", "BtnOk", -1, {kSplit, kKitt}},
      {"shell option off", false, true, true, true, "", "", "BtnOk", QDialog::Accepted, {}},
      {"cancel is not checked", true, true, true, true, "", "", "BtnCancel", QDialog::Rejected, {}},
      {"split folder only with automatic split",
       true,
       false,
       true,
       true,
       "",
       "/nicht/da",
       "BtnOk",
       QDialog::Accepted,
       {}},
      {"join folder empty", true, true, false, true, "", "", "BtnOk", -1, {kKitt}},
      {"split folder empty", true, true, true, false, "", "", "BtnOk", -1, {kSplit}},
      {"source folders need no path",
       true,
       true,
       false,
       false,
       "",
       "",
       "BtnOk",
       QDialog::Accepted,
       {}},
      {"folders that do not exist pass",
       true,
       true,
       true,
       true,
       "/gibt/es/nicht",
       "/auch/nicht",
       "BtnOk",
       QDialog::Accepted,
       {}},
  };
  for (const auto& c : cases) {
    // A fresh scripted interaction per case, so the recorded messages of cases do not mix.
    TScriptedInteraction questions;
    TFrmInfo dialog;
    dialog.SetInteraction(&questions);
    dialog.ChkSendTo->setChecked(c.sendTo);
    dialog.ChkAutomaticaly->setChecked(c.automatic);
    (c.splitSel ? dialog.RadSplitSel : dialog.RadSplitSrc)->setChecked(true);
    (c.kittSel ? dialog.RadKittSel : dialog.RadKittSrc)->setChecked(true);
    dialog.EdtSplitFolder->setText(c.splitFolder);
    dialog.EdtKittFolder->setText(c.kittFolder);
    bool stayedOpen = false;
    OnModal([&](QDialog& d) {
      test::Click(d, c.button);
      stayedOpen = d.isVisible();
      // When OK was refused, the options must be untouched; reject then ends exec.
      if (stayedOpen) {
        // Refused with everything as it was.
        EXPECT_TRUE(dialog.ChkSendTo->isChecked()) << c.what;
        EXPECT_EQ(dialog.RadKittSel->isChecked(), c.kittSel) << c.what;
        d.reject();
      }
    });
    const int result = dialog.exec();
    // Mapped to -1 so the table can state "stayed open" and a result in one field.
    EXPECT_EQ(stayedOpen ? -1 : result, c.result) << c.what;
    ASSERT_EQ(questions.Records().size(), c.messages.size()) << c.what;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      const auto& r = questions.Records()[i];
      EXPECT_EQ(r.Instruction, "Verzeichnis ungültig.") << c.what;
      EXPECT_EQ(r.Content, c.messages[i]) << c.what;
      EXPECT_EQ(r.Kind, TMsgKind::Error) << c.what;
      // Every folder message has the same instruction, the error kind and an OK button only.
      EXPECT_EQ(r.Buttons, unsigned{mbOK}) << c.what;
    }
  }
}

// The password is masked unless "anzeigen" is ticked, and typed twice: OK
// with two different texts stays open with an error, on the tab "Zip".
TEST(FrmInfo, PasswordIsMaskedAndMustBeTypedTwiceAlike) {
  TScriptedInteraction questions;
  TFrmInfo dialog;
  dialog.SetInteraction(&questions);
  dialog.ChkEncrypt->setChecked(true);
  // Each click of "anzeigen" switches both fields between normal and password echo.
  dialog.ChkShowPsw->click();
  EXPECT_EQ(dialog.EdtPsw->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(dialog.EdtPswRepeat->echoMode(), QLineEdit::Normal);
  dialog.ChkShowPsw->click();
  EXPECT_EQ(dialog.EdtPsw->echoMode(), QLineEdit::Password);
  dialog.EdtPsw->setText("Geheimnis");
  // The repeat has two letters swapped, so the fields differ only slightly.
  dialog.EdtPswRepeat->setText("Geheimnsi");
  bool stayedOpen = false;
  OnModal([&](QDialog& d) {
    test::Click(d, "BtnOk");
    stayedOpen = d.isVisible();
    // After the refusal the dialog switches to the Zip tab, where the password fields are.
    EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.TabZip);
    dialog.EdtPswRepeat->setText("Geheimnis");
    test::Click(d, "BtnOk");
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(stayedOpen);
  // Only one message: the second OK, with matching text, goes through.
  ASSERT_EQ(questions.Records().size(), 1u);
  EXPECT_EQ(questions.Records()[0].Instruction, "Passwörter verschieden.");
  EXPECT_EQ(dialog.Options().Zip.Password, "Geheimnis");
}

TEST(FrmInfo, EscapeAndTheCloseBoxCancel) {
  TFrmInfo dialog;
  OnModal([](QDialog& d) { test::PressKey(d, Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  // The same dialog runs exec again after being cancelled once.
  OnModal([](QDialog& d) { d.close(); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(FrmInfo, AlwaysOpensOnTheInfoTabWithOkFocused) {
  TFrmInfo dialog;
  // Zip is current before the first opening and Shell before the second, so a reset at each
  // opening is needed to land on Info.
  dialog.PageControl->setCurrentWidget(dialog.TabZip);
  for (int opening = 0; opening < 2; ++opening) {
    OnModal([&](QDialog& d) {
      EXPECT_TRUE(Activated(d));
      EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.TabInfo) << opening;
      // Checked after activation, since a window that is not active has no focus widget.
      EXPECT_EQ(QApplication::focusWidget(), dialog.BtnOk) << opening;
      dialog.PageControl->setCurrentWidget(dialog.TabShell);
      d.reject();
    });
    dialog.exec();
  }
}

TEST(FrmInfo, FolderButtonsBrowseFromTheFieldAndChooseTheSelectedFolder) {
  // Pointers to members, so one loop drives the split and the join controls alike.
  struct TFolder {
    const char* what;
    QLineEdit* TFrmInfo::*field;
    QToolButton* TFrmInfo::*button;
    QRadioButton* TFrmInfo::*sel;
    QRadioButton* TFrmInfo::*src;
  };
  const TFolder folders[] = {
      {"split", &TFrmInfo::EdtSplitFolder, &TFrmInfo::BtnSplittFolder, &TFrmInfo::RadSplitSel,
       &TFrmInfo::RadSplitSrc},
      {"join", &TFrmInfo::EdtKittFolder, &TFrmInfo::BtnKittFolder, &TFrmInfo::RadKittSel,
       &TFrmInfo::RadKittSrc},
  };
  for (const auto& f : folders) {
    TScriptedInteraction questions;
    TFrmInfo dialog;
    dialog.SetInteraction(&questions);
    // Both options on, so the folder buttons are enabled; click() does nothing on a disabled
    // button.
    dialog.ChkSendTo->setChecked(true);
    dialog.ChkAutomaticaly->setChecked(true);
    QLineEdit* field = dialog.*f.field;

    // An empty field leaves the browser where it was last.
    questions.AnswerBrowse("/daten/ziel");
    (dialog.*f.button)->click();
    // An empty field gives an empty preset; the chosen folder fills the field and selects the Sel
    // radio.
    EXPECT_EQ(questions.LastBrowsePreset(), "") << f.what;
    EXPECT_EQ(field->text(), "/daten/ziel") << f.what;
    EXPECT_TRUE((dialog.*f.sel)->isChecked()) << f.what;

    // Cancelled: nothing changes, also not the choice of folder.
    (dialog.*f.src)->setChecked(true);
    // No answer stands for cancelling the browser.
    questions.AnswerBrowse(std::nullopt);
    (dialog.*f.button)->click();
    // The field's text is now offered as the starting folder.
    EXPECT_EQ(questions.LastBrowsePreset(), "/daten/ziel") << f.what;
    EXPECT_EQ(field->text(), "/daten/ziel") << f.what;
    EXPECT_FALSE((dialog.*f.sel)->isChecked()) << f.what;
    // Zero unused answers means each click asked the browser exactly once.
    EXPECT_EQ(questions.Unused(), 0u) << f.what;
  }
}

TEST(FrmInfo, SizeFieldTakesOnlyDigitsFromTheKeyboard) {
  TFrmInfo dialog;
  dialog.ChkSendTo->setChecked(true);
  dialog.ChkAutomaticaly->setChecked(true);
  // The combo's line edit is where the typed text lands.
  QLineEdit* edit = dialog.CbxDstSize->lineEdit();
  OnModal([&](QDialog& d) {
    EXPECT_TRUE(Activated(d));
    dialog.PageControl->setCurrentWidget(dialog.TabShell);
    dialog.CbxDstSize->setFocus();
    edit->clear();
    // Typed where a user types: at the control that has the focus.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Of "1a2-3 ,.x4" only 1, 2, 3 and 4 arrive, and Backspace still deletes.
    QTest::keyClicks(focus, "1a2-3 ,.x4");
    EXPECT_EQ(edit->text(), "1234");
    QTest::keyClick(focus, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "123");
    // Keys that move the cursor still work; they type nothing.
    QTest::keyClick(focus, Qt::Key_Home);
    // After Home the cursor is at the start, so the 9 lands before "123".
    QTest::keyClicks(focus, "9");
    EXPECT_EQ(edit->text(), "9123");
    d.reject();
  });
  dialog.exec();
}

TEST(FrmInfo, SizeFieldEvaluation) {
  TGermanLocale german;
  const struct {
    const char* text;
    const char* expected;
    const char* hint;
    bool learnt;  // the text heads the list afterwards
  } cases[] = {
      // A label becomes its bytes, and the bytes a new entry.
      {"CDROM 700MB", "734000800", "ca. 700,0 MiB", true},
      {"1456128", "1456128", "ca. 1,4 MiB", true},
      {"abc", "abc", "", false},
      {"0", "0", "", false},
      {"-5", "-5", "", false},
  };
  for (const auto& c : cases) {
    TFrmInfo dialog;
    // A stale tooltip, so cases expecting an empty hint prove that it is cleared.
    dialog.CbxDstSize->setToolTip("alt");
    dialog.CbxDstSize->setEditText(c.text);
    // Called directly, as leaving the field would.
    dialog.CbxDstSizeExit();
    // Worked: "CDROM 700MB" becomes 734000800 bytes, and 734000800 / 1048576 ≈ 699.998 shows as
    // "ca. 700,0 MiB"; 1456128 / 1048576 ≈ 1.389 shows as "ca. 1,4 MiB". Text that is not a
    // positive number stays as typed.
    EXPECT_EQ(dialog.CbxDstSize->currentText(), c.expected) << c.text;
    EXPECT_EQ(dialog.CbxDstSize->toolTip(), c.hint) << c.text;
    EXPECT_EQ(dialog.CbxDstSize->count(),
              static_cast<int>(kSizePresets.size()) + (c.learnt ? 1 : 0))
        << c.text;
    if (c.learnt) {
      // A learnt value is put at the top of the list.
      EXPECT_EQ(dialog.CbxDstSize->itemText(0), c.expected);
    }
    // Once is enough: evaluating again learns nothing more.
    dialog.CbxDstSizeExit();
    EXPECT_EQ(dialog.CbxDstSize->count(),
              static_cast<int>(kSizePresets.size()) + (c.learnt ? 1 : 0))
        << c.text;
  }
}

TEST(FrmInfo, SizeFieldIsEvaluatedOnPickingLeavingAndClosing) {
  TGermanLocale german;
  TFrmInfo dialog;
  dialog.ChkSendTo->setChecked(true);
  dialog.ChkAutomaticaly->setChecked(true);

  // Picking the last preset from the list with the keyboard.
  dialog.CbxDstSize->setCurrentIndex(12);
  // Down moves from preset 12 to the next one: 5046584000 / 1073741824 ≈ 4.70, shown as "ca. 4,7
  // GiB".
  QTest::keyClick(dialog.CbxDstSize, Qt::Key_Down);
  EXPECT_EQ(dialog.CbxDstSize->currentText(), "5046584000");
  EXPECT_EQ(dialog.CbxDstSize->toolTip(), "ca. 4,7 GiB");

  OnModal([&](QDialog& d) {
    EXPECT_TRUE(Activated(d));
    dialog.PageControl->setCurrentWidget(dialog.TabShell);
    dialog.CbxDstSize->setFocus();
    dialog.CbxDstSize->setEditText("2097152");
    // Moving the focus away evaluates the field: 2097152 = 2 × 1048576 gives "ca. 2,0 MiB".
    dialog.EdtKittFolder->setFocus();
    EXPECT_EQ(dialog.CbxDstSize->toolTip(), "ca. 2,0 MiB");
    dialog.CbxDstSize->setEditText(QString::fromUtf8(kSizePresets[0].Label));
    d.reject();
  });
  dialog.exec();
  // The dialog was rejected with a label in the field, yet closing still turned it into that
  // preset's bytes.
  EXPECT_EQ(dialog.CbxDstSize->currentText(), QString::number(kSizePresets[0].Bytes));
}

TEST(FrmInfo, SizeButtonOpensTheSizeEntryBelowTheField) {
  TGermanLocale german;
  TFrmInfo dialog;
  dialog.ChkSendTo->setChecked(true);
  dialog.ChkAutomaticaly->setChecked(true);
  bool sawBytes = false;
  OnModal([&](QDialog& d) {
    dialog.PageControl->setCurrentWidget(dialog.TabShell);
    OnModal([&](QDialog& inner) {
      auto* bytes = qobject_cast<TFrmBytes*>(&inner);
      ASSERT_NE(bytes, nullptr);
      sawBytes = true;
      const QPoint field = dialog.CbxDstSize->mapToGlobal(QPoint(0, 0));
      // Two field heights below the field's top, one more than directly under it.
      EXPECT_EQ(bytes->pos(), QPoint(field.x(), field.y() + 2 * dialog.CbxDstSize->height()));
      bytes->EdtUnit->setText("3");
      bytes->CbxUnit->setCurrentIndex(0);  // MiB
      bytes->BtnOk->click();
    });
    dialog.BtnUnit->click();
    // 3 × 1048576 = 3145728 is written in, learnt at the top and described in the tooltip.
    EXPECT_EQ(dialog.CbxDstSize->currentText(), "3145728");
    EXPECT_EQ(dialog.CbxDstSize->toolTip(), "ca. 3,0 MiB");
    EXPECT_EQ(dialog.CbxDstSize->itemText(0), "3145728");

    // Closed without OK: the field stays as it is.
    OnModal([](QDialog& inner) { inner.reject(); });
    // Rejected, so the field keeps 3145728.
    dialog.BtnUnit->click();
    EXPECT_EQ(dialog.CbxDstSize->currentText(), "3145728");
    d.reject();
  });
  dialog.exec();
  EXPECT_TRUE(sawBytes);
}

TEST(FrmInfo, LinksOpenTheMakersSiteAndAMailWithProductAndVersion) {
  testing::TUrlCatcher catcher;
  TFrmInfo dialog;
  // The catcher records the addresses instead of opening them.
  dialog.SetLauncher(&catcher);
  dialog.SetVersionText("9.00");
  dialog.show();

  QTest::mouseClick(dialog.EdtWWW, Qt::LeftButton);
  QTest::mouseClick(dialog.ImgHome, Qt::LeftButton);
  QTest::mouseClick(dialog.LblMail, Qt::LeftButton);
  // The web label and the image both open the site; the mail label opens one mailto address.
  ASSERT_EQ(catcher.Opened.size(), 3u);
  EXPECT_EQ(catcher.Opened[0], QUrl(kMakerWebAddress));
  EXPECT_EQ(catcher.Opened[1], QUrl(kMakerWebAddress));
  const QUrl mail = catcher.Opened[2];
  EXPECT_EQ(mail.scheme(), "mailto");
  EXPECT_EQ(mail.path(), kMakerMailAddress);
  // The subject is compared decoded: the product name, "Version" and the version text set above.
  EXPECT_EQ(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded), "Kardomel Version 9.00");

  // A press that is let go outside the label is no click.
  QTest::mousePress(dialog.EdtWWW, Qt::LeftButton);
  // Released at (-5, -5), outside the label, so no address may be opened.
  QTest::mouseRelease(dialog.EdtWWW, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(catcher.Opened.size(), 3u);
}

TEST(FrmInfo, UpdateButtonRunsTheCheckAndOpensNothingWithoutUpdaten) {
  testing::TUrlCatcher catcher;
  TFrmInfo dialog;
  dialog.SetLauncher(&catcher);
  QString title;
  // Catches the update dialog by its title and cancels it; without confirming the update, nothing
  // may be opened.
  OnModal([&](QDialog& d) {
    title = d.windowTitle();
    d.reject();
  });
  dialog.BtnUpdate->click();
  EXPECT_EQ(title, "Auf neue Version überprüfen");
  EXPECT_TRUE(catcher.Opened.empty());
}

// Opened again and again, the dialog stays where it first appeared, in the
// middle of the screen; it used to creep down by its title bar each time.
TEST(FrmInfo, OpensAtTheSamePlaceEachTime) {
  TFrmInfo dialog;
  std::vector<QRect> places;
  for (int i = 0; i < 3; ++i) {
    OnModal([&places](QDialog& shown) {
      places.push_back(shown.frameGeometry());
      shown.reject();
    });
    // The same dialog object each time, so any position kept between openings would show.
    dialog.exec();
  }
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[1], places[0]);
  EXPECT_EQ(places[2], places[0]);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Within one pixel of the available area's centre, allowing for rounding when odd sizes are
  // halved.
  EXPECT_LE(std::abs(places[0].center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(places[0].center().y() - area.center().y()), 1);
}

}  // namespace
}  // namespace kardomel
