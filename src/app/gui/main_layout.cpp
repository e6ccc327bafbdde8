// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the main window's two panes and its status bar.
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/gui/action_icons.h"
#include "app/gui/frm_main.h"
#include "app/gui/led_gauge.h"
#include "app/gui/shell_view.h"
#include "engine/part_size.h"

namespace kardomel {

namespace {

// Used as the source group's fixed height and as the destination group's least height, so the
// destination group may grow past it while the source group never does.
constexpr int kGroupHeight = 167;
// Fixed height of the free-space strip below each file list; the strip's layout has no vertical
// margins, so the label gets all of it.
constexpr int kFilterHeight = 18;

// Sets the object name and hands back the same pointer, so that a widget can be created, named and
// stored in a member in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A read-only value display: its text can be selected with the mouse for copying but not edited,
// and the sunken panel frame and 120-pixel least width keep it visible while empty.
QLabel* ValueLabel(const char* name) {
  QLabel* label = Named(new QLabel, name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(120);
  return label;
}

// Adding items to an empty combo box makes the first one current, so the index is reset to -1 and
// the edit text cleared: each field starts empty until its caller or the selection fills it.
QComboBox* EditCombo(const char* name, const QStringList& items) {
  QComboBox* box = Named(new QComboBox, name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);  // the lists learn values by their own rules
  box->lineEdit()->setClearButtonEnabled(false);
  box->addItems(items);
  box->setCurrentIndex(-1);
  box->setEditText(QString());
  return box;
}

// The buttons start with no focus at all; SetUpKeyboard later raises BtnUnit, BtnRecalc and
// BtnNewFolder to Tab focus, which still keeps a click from taking the focus.
QToolButton* SmallButton(const char* name, const QString& text, const QString& hint) {
  QToolButton* button = Named(new QToolButton, name);
  button->setText(text);
  button->setToolTip(hint);
  button->setFocusPolicy(Qt::NoFocus);  // the field being typed in stays the active control
  button->setAutoRaise(false);
  return button;
}

// The strip below a file list that shows the drive's free space.
QWidget* FilterStrip(const char* name, QLabel*& label, const char* labelName) {
  QWidget* strip = Named(new QWidget, name);
  strip->setFixedHeight(kFilterHeight);
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(4, 0, 4, 0);
  // The label is returned through the reference, so the caller's member (LblSrcDiskFree or
  // LblDstDiskFree) is set while the strip is built and ShowFreeSpace can write to it.
  label = Named(new QLabel, labelName);
  layout->addWidget(label);
  return strip;
}

// Wraps the list in a margin-free widget, so the splitter holds the panel rather than the list
// itself.
QWidget* ListPanel(const char* name, QWidget* list) {
  QWidget* panel = Named(new QWidget, name);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  return panel;
}

}  // namespace

// Builds the pane top-down: the source group, the path line, a splitter with the tree above the
// list, then the free-space strip; only the splitter has a stretch factor, so it alone takes up
// changes in height.
void TFrmMain::CreateLeftPane() {
  PnlLeft = Named(new QWidget, "PnlLeft");
  auto* column = new QVBoxLayout(PnlLeft);
  column->setContentsMargins(4, 4, 0, 0);
  column->setSpacing(2);

  GrpSource = Named(new QGroupBox(QStringLiteral("Quelldateien")), "GrpSource");
  GrpSource->setFixedHeight(kGroupHeight);
  auto* grid = new QGridLayout(GrpSource);
  LblFileName = ValueLabel("LblFileName");
  LblSrcSize = ValueLabel("LblSrcSize");
  LblSrcCount = ValueLabel("LblSrcCount");
  grid->addWidget(new QLabel(QStringLiteral("Selektierte Datei")), 0, 0);
  grid->addWidget(LblFileName, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Dateigröße (Byte)")), 1, 0);
  grid->addWidget(LblSrcSize, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Dateianzahl")), 2, 0);
  grid->addWidget(LblSrcCount, 2, 1);
  ChkDelete =
      Named(new QCheckBox(QStringLiteral("Teildateien nach dem Kitten löschen")), "ChkDelete");
  // The check box spans both columns of row 3, below the three label and value rows.
  grid->addWidget(ChkDelete, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  column->addWidget(GrpSource);

  TreeSrc = Named(new TShellTree, "TreeSrc");
  TreeSrc->setToolTip(QStringLiteral("Quellverzeichnis selektieren"));
  LstSrc = Named(new TShellList, "LstSrc");
  LstSrc->setToolTip(QStringLiteral("Quelldatei(en) selektieren"));
  LstSrc->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LstSrc->setDragEnabled(true);
  TreeSrc->SetShellList(LstSrc);
  PnlSrcLstSrc = ListPanel("PnlSrcLstSrc", LstSrc);
  // CreatePathLine connects the tree's FolderChanged signal to the line and Enter to
  // GoToTypedFolder, so the tree must exist before this call.
  EdtSrcPath = CreatePathLine("EdtSrcPath", TreeSrc);
  column->addWidget(EdtSrcPath);
  SplitSource = Named(new QSplitter(Qt::Vertical), "SplitSource");
  SplitSource->addWidget(TreeSrc);
  SplitSource->addWidget(PnlSrcLstSrc);
  SplitSource->setChildrenCollapsible(false);
  // Starting sizes only; ApplyPaneSizes later sets the list's height from saved settings, or calls
  // SplitPanesForRows when none were saved.
  SplitSource->setSizes({200, 213});
  column->addWidget(SplitSource, 1);
  PnlSrcFilter = FilterStrip("PnlSrcFilter", LblSrcDiskFree, "LblSrcDiskFree");
  column->addWidget(PnlSrcFilter);
}

void TFrmMain::CreateRightPane() {
  PnlRight = Named(new QWidget, "PnlRight");
  auto* column = new QVBoxLayout(PnlRight);
  column->setContentsMargins(0, 4, 4, 0);
  column->setSpacing(2);

  GrpDest = Named(new QGroupBox(QStringLiteral("Zieldatei(en)")), "GrpDest");
  GrpDest->setMinimumHeight(kGroupHeight);
  auto* grid = new QGridLayout(GrpDest);
  grid->setVerticalSpacing(3);
  QStringList presets;
  // The combo box lists the preset labels, and the first of them stands in the field until a
  // selection clears it.
  for (const TSizePreset& preset : kSizePresets) presets << QString::fromUtf8(preset.Label);
  CbxDstSize = EditCombo("CbxDstSize", presets);
  CbxDstSize->setEditText(presets.first());
  CbxDstSize->setCompleter(nullptr);  // a typed digit must not turn into a preset label
  BtnUnit = SmallButton("BtnUnit", QStringLiteral("..."), QStringLiteral("Dateigröße berechnen"));
  CbxDstCount = EditCombo("CbxDstCount", {"2", "3", "4", "5", "6", "7", "8", "9", "10"});
  CbxDstCount->setCompleter(nullptr);
  BtnRecalc = SmallButton("BtnRecalc", QStringLiteral("="), QStringLiteral("Dateigröße berechnen"));
  CbxDstExt = EditCombo("CbxDstExt", {"arj", "com", "doc", "exe", "txt", "xls", "zip"});
  grid->addWidget(new QLabel(QStringLiteral("Dateigröße (Byte)")), 0, 0);
  grid->addWidget(CbxDstSize, 0, 1, 1, 2);
  grid->addWidget(BtnUnit, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Dateianzahl")), 1, 0);
  grid->addWidget(CbxDstCount, 1, 1, 1, 2);
  grid->addWidget(BtnRecalc, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Dateiendung")), 2, 0);
  grid->addWidget(CbxDstExt, 2, 1, 1, 2);

  ChkBatch = Named(new QCheckBox(QStringLiteral("Batch-Datei erzeugen")), "ChkBatch");
  ChkZip = Named(new QCheckBox, "ChkZip");
  LblZip = Named(new QLabel(QStringLiteral("Datei(en) vorher zippen")), "LblZip");
  LblZip->installEventFilter(this);  // a click on the label ticks the box
  auto* zip = new QHBoxLayout;
  zip->setSpacing(2);
  zip->addWidget(ChkZip);
  zip->addWidget(LblZip, 1);
  grid->addWidget(ChkBatch, 3, 0);
  // The check box and its separate caption share one row that spans columns 1 to 3, beside the
  // batch check box.
  grid->addLayout(zip, 3, 1, 1, 3);

  RadSameDir = Named(new QRadioButton(QStringLiteral("Quellverzeichnis")), "RadSameDir");
  RadOtherDir = Named(new QRadioButton(QStringLiteral("gewählten Verzeichnis")), "RadOtherDir");
  // The default choice; ApplySettings later sets both radio buttons from the loaded settings.
  RadSameDir->setChecked(true);
  BtnNewFolder = SmallButton("BtnNewFolder", QString(), QStringLiteral("Neuen Ordner erstellen"));
  BtnNewFolder->setIcon(ActionIcon(TActionIcon::NewFolder));
  auto* place = new QHBoxLayout;
  place->addWidget(RadSameDir);
  place->addWidget(RadOtherDir);
  place->addStretch(1);
  grid->addWidget(new QLabel(QStringLiteral("Ablegen im")), 4, 0);
  grid->addLayout(place, 4, 1, 1, 2);
  // Column 3 holds BtnUnit, BtnRecalc and this button, so the three small buttons line up at the
  // right edge.
  grid->addWidget(BtnNewFolder, 4, 3);
  grid->setColumnStretch(1, 1);
  column->addWidget(GrpDest);

  TreeDst = Named(new TShellTree, "TreeDst");
  TreeDst->setToolTip(QStringLiteral("Zielverzeichnis selektieren"));
  // Only the destination tree accepts dropped files; both lists allow dragging items out of them.
  TreeDst->SetAcceptFileDrops(true);
  LstDst = Named(new TShellList, "LstDst");
  LstDst->setToolTip(QStringLiteral("Zielverzeichnis einsehen"));
  LstDst->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LstDst->setDragEnabled(true);
  TreeDst->SetShellList(LstDst);
  PnlDstLstDst = ListPanel("PnlDstLstDst", LstDst);
  EdtDstPath = CreatePathLine("EdtDstPath", TreeDst);
  column->addWidget(EdtDstPath);
  SplitDest = Named(new QSplitter(Qt::Vertical), "SplitDest");
  SplitDest->addWidget(TreeDst);
  SplitDest->addWidget(PnlDstLstDst);
  SplitDest->setChildrenCollapsible(false);
  SplitDest->setSizes({200, 212});
  column->addWidget(SplitDest, 1);
  PnlDstFilter = FilterStrip("PnlDstFilter", LblDstDiskFree, "LblDstDiskFree");
  column->addWidget(PnlDstFilter);
}

void TFrmMain::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(true);
  LblPhase = Named(new QLabel, "LblPhase");
  bar->addWidget(LblPhase);
  Gauge = Named(new TLedGauge, "Gauge");
  Gauge->setFixedHeight(15);
  // Besides progress, ShowJoinTarget writes the join target here, elided in the middle to the
  // label's width or at least 200 pixels.
  LblStatus = Named(new QLabel, "LblStatus");
  // Wide enough for the longest progress text, so that none is cut off.
  LblStatus->setMinimumWidth(LblStatus->fontMetrics().horizontalAdvance(
                                 QStringLiteral("1.023,9 MiB von 1.023,9 MiB, 9.999,9 MiB/s")) +
                             8);
  // Stretch factors 3 and 2 divide spare width between gauge and status label; for example, 500
  // spare pixels give about 300 to the gauge and 200 to the label, subject to the label's least
  // width.
  bar->addWidget(Gauge, 3);
  bar->addWidget(LblStatus, 2);
  CreateCancelButton();
}

}  // namespace kardomel
