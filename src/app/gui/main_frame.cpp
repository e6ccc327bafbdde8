// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame: actions, toolbar, keyboard commands, the default
// pane layout, help and manual.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/gui/action_icons.h"
#include "app/gui/frm_main.h"
#include "app/gui/help_manual.h"
#include "dialogs/frm_info.h"
#include "support/path_names.h"
#include "support/paths.h"
#include "ui/desktop_launcher.h"
#include "ui/qt_text.h"

namespace kardomel {

namespace {

QAction* MakeAction(QObject* owner, const char* name, const QString& text, const QString& hint,
                    TActionIcon icon) {
  // The owner becomes the action's parent and so deletes it.
  auto* action = new QAction(ActionIcon(icon), text, owner);
  // The object name lets the action be found by name among the window's children.
  action->setObjectName(QString::fromLatin1(name));
  // No status tip: a tip in the status bar would hide the gauge and the
  // progress text while the pointer rests on a button.
  action->setToolTip(hint);
  return action;
}

// True when Ctrl+X in Focus cuts text (an editable field with a selection):
// there the control takes the key, elsewhere it closes the window.
bool CutsText(QWidget* focus) {
  auto* edit = qobject_cast<QLineEdit*>(focus);
  // An editable combo box hands over its line edit; a non-editable one has none, so Ctrl+X there
  // closes the window.
  if (auto* combo = qobject_cast<QComboBox*>(focus); combo != nullptr) edit = combo->lineEdit();
  return edit != nullptr && !edit->isReadOnly() && edit->hasSelectedText();
}

}  // namespace

// This must run before CreateToolBar and the help menu, which add these actions.
void TFrmMain::CreateActions() {
  // The keyboard commands are not the actions' shortcuts: the window sees
  // every key first (FormKeyDown), also inside a text field.
  ActSplit = MakeAction(this, "ActSplit", "&Splitten", "Dateien splitten", TActionIcon::Split);
  ActGlue = MakeAction(this, "ActGlue", "&Kitten", "Datei kitten", TActionIcon::Glue);
  ActSend =
      MakeAction(this, "ActSend", "&Versenden", "Splitten und versenden...", TActionIcon::Send);
  ActOptimize =
      MakeAction(this, "ActOptimize", "Optimieren", "Ansicht optimieren", TActionIcon::Optimize);
  ActRefresh = MakeAction(this, "ActRefresh", "&Aktualisieren", "Ansicht aktualisieren",
                          TActionIcon::Refresh);
  ActInfo = MakeAction(this, "ActInfo", "&Info", "Info aufrufen", TActionIcon::Info);
  ActHelp = MakeAction(this, "ActHelp", "&Hilfe...", "Hilfe aufrufen...", TActionIcon::Help);
  ActPDF =
      MakeAction(this, "ActPDF", "&Handbuch...", "Handbuch im Browser öffnen", TActionIcon::Pdf);
  ActClose = MakeAction(this, "ActClose", "&Beenden", "Programm beenden", TActionIcon::Close);

  // Split and Send share one handler; the sender passed tells the handler whether to send the
  // parts after splitting.
  connect(ActSplit, &QAction::triggered, this, [this] { BtnSplitClick(ActSplit); });
  connect(ActSend, &QAction::triggered, this, [this] { BtnSplitClick(ActSend); });
  connect(ActGlue, &QAction::triggered, this, [this] { BtnUnSplitClick(); });
  connect(ActOptimize, &QAction::triggered, this, [this] { BtnOptimizeClick(); });
  connect(ActRefresh, &QAction::triggered, this, [this] { BtnAktualisierenClick(); });
  connect(ActInfo, &QAction::triggered, this, [this] { BtnInfoClick(); });
  // Tag 0 opens the manual at the main window's section.
  connect(ActHelp, &QAction::triggered, this, [this] { BtnHelpClick(0); });
  connect(ActPDF, &QAction::triggered, this, [this] { BtnPDFClick(); });
  connect(ActClose, &QAction::triggered, this, [this] { BtnCloseClick(); });
}

void TFrmMain::CreateToolBar() {
  BarMain = new QToolBar(QStringLiteral("Main"), this);
  BarMain->setObjectName(QStringLiteral("BarMain"));
  BarMain->setMovable(false);
  BarMain->setFloatable(false);
  BarMain->setAllowedAreas(Qt::TopToolBarArea);
  BarMain->setIconSize(QSize(16, 16));
  BarMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Hiding the toggle action keeps the bar's context menu from offering to hide the bar.
  BarMain->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, BarMain);

  auto withCaption = [this](QAction* action) {
    BarMain->addAction(action);
    // Only the actions added through this lambda (split, glue and send) show a caption beside the
    // icon; the rest follow the bar's icon-only style.
    if (auto* button = qobject_cast<QToolButton*>(BarMain->widgetForAction(action)))
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  };
  withCaption(ActSplit);
  withCaption(ActGlue);
  BarMain->addSeparator();
  withCaption(ActSend);
  BarMain->addSeparator();
  BarMain->addAction(ActOptimize);
  BarMain->addAction(ActRefresh);
  BarMain->addSeparator();
  BarMain->addAction(ActInfo);

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("MnuHelp"));
  menu->setToolTipsVisible(true);
  menu->addAction(ActHelp);
  QAction* news = menu->addAction(QStringLiteral("What's new?"));
  news->setObjectName(QStringLiteral("MniNews"));
  news->setToolTip(QStringLiteral("Hilfe aufrufen..."));
  // Tags 1 and 2 pick the manual's section through ManualSection.
  connect(news, &QAction::triggered, this, [this] { BtnHelpClick(1); });
  menu->addSeparator();
  menu->addAction(ActPDF);
  menu->addSeparator();
  QAction* license = menu->addAction(QStringLiteral("&Lizenzvertrag..."));
  license->setObjectName(QStringLiteral("MniLicense"));
  license->setToolTip(QStringLiteral("Lizenzvertrag aufrufen..."));
  connect(license, &QAction::triggered, this, [this] { BtnHelpClick(2); });

  BtnHelpMenu = new QToolButton(BarMain);
  BtnHelpMenu->setObjectName(QStringLiteral("BtnHelpMenu"));
  BtnHelpMenu->setIcon(ActionIcon(TActionIcon::Help));
  BtnHelpMenu->setToolTip(QStringLiteral("Hilfe aufrufen..."));
  BtnHelpMenu->setMenu(menu);
  // With InstantPopup, any click opens the menu; the button has no action of its own.
  BtnHelpMenu->setPopupMode(QToolButton::InstantPopup);
  BarMain->addWidget(BtnHelpMenu);
}

void TFrmMain::FormKeyDown(QKeyEvent& event) {
  // While busy, no keyboard command runs; Escape is handled by the busy window's input filter
  // instead.
  if (FBusy) return;
  if (event.key() == Qt::Key_F5) {
    BtnAktualisierenClick();
    return;
  }
  // F5 is the only command that works without Ctrl.
  if (!(event.modifiers() & Qt::ControlModifier)) return;
  switch (event.key()) {
    case Qt::Key_I:
      BtnInfoClick();
      break;
    case Qt::Key_K:
      // The key acts only when the matching button would, so a disabled Glue cannot be reached by
      // keyboard.
      if (ActGlue->isEnabled()) BtnUnSplitClick();
      break;
    case Qt::Key_O:
      BtnOptimizeClick();
      break;
    case Qt::Key_S:
      // Passing the window rather than ActSend makes this a plain split, never a send.
      if (ActSplit->isEnabled()) BtnSplitClick(this);
      break;
    case Qt::Key_X:
      // Ctrl+X closes the window unless the focused field would cut selected text with it.
      if (!CutsText(focusWidget())) BtnCloseClick();
      break;
    default:
      break;
  }
}

void TFrmMain::BtnOptimizeClick() {
  // Half the width for each pane, and each file list half its pane's height
  // less the free-space strip below it (the layouts keep the strips there).
  const int leftWidth = statusBar()->width() / 2;
  // For example, with a status bar 800 wide and a splitter 804 wide with a 4-pixel handle, the
  // sizes become {400, 400}.
  const int clientWidth = SplitClient->width() - SplitClient->handleWidth();
  SplitClient->setSizes({leftWidth, qMax(0, clientWidth - leftWidth)});
  // For example, a left pane 600 high with a 20-pixel filter strip gives lists of 280. A 604-high
  // splitter with a 4-pixel handle then splits into {320, 280}, the list being the second widget.
  // qMax keeps both sizes from going negative.
  const int listHeight = PnlLeft->height() / 2 - PnlSrcFilter->height();
  for (QSplitter* split : {SplitSource, SplitDest}) {
    const int total = split->height() - split->handleWidth();
    split->setSizes({qMax(0, total - listHeight), qMax(0, listHeight)});
  }
}

void TFrmMain::BtnInfoClick() {
  // The dialog edits a copy: a cancel leaves the window's options alone.
  const std::optional<TOptions> edited = FFrmInfo->Edit(FOptions);
  // An empty result means the dialog was cancelled, and nothing is saved or applied.
  if (!edited) return;
  FOptions = *edited;
  // The settings are saved before the shell integration, hints and grid lines are applied from the
  // new options.
  Guarded([this] { SaveSettings(); });
  ApplyShellIntegration(FOptions.SendTo);
  SetHintsVisible(FOptions.Hints);
  ApplyGridLines();
}

void TFrmMain::BtnHelpClick(int tag) { OpenManual(ManualSection(tag)); }

// An empty section opens the manual with no fragment, at its top.
void TFrmMain::BtnPDFClick() { OpenManual(""); }

void TFrmMain::OpenManual(const char* section) {
  const std::string folder = ProgramFolder();
  const std::string manual = FindManual(folder);
  // When neither place holds the manual, the message lists both paths searched, one per line.
  if (manual.empty()) {
    Questions().ShowMessageDialog("Handbuch nicht gefunden.",
                                  "Das Handbuch ist nicht installiert. Gesucht wurde:\r" +
                                      ManualBesideProgram(folder) + "\r" + ManualInstalled(folder),
                                  TMsgKind::Warning, mbOK);
    return;
  }
  QUrl address = QUrl::fromLocalFile(ToQString(manual));
  // For example, tag 1 gives ".../kardomel.html#neu".
  if (*section != '\0') address.setFragment(QString::fromLatin1(section));
  // When OpenUrl fails, the message names the file and xdg-open.
  if (!OpenUrl(*FLauncher, address))
    Questions().ShowMessageDialog("Kein Browser gefunden.",
                                  "Das Handbuch " + manual +
                                      " kann nicht angezeigt werden: Es ist kein Programm zum "
                                      "Anzeigen von HTML-Seiten eingerichtet (xdg-open).",
                                  TMsgKind::Warning, mbOK);
}

void TFrmMain::BtnCloseClick() { close(); }

// This only stores the flag; the window's event filter reads it each time a tooltip event arrives.
void TFrmMain::SetHintsVisible(bool value) {
  // The window's event filter drops the tooltip events of its widgets while
  // hints are off.
  FHintsVisible = value;
}

}  // namespace kardomel
