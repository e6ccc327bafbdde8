// SPDX-License-Identifier: GPL-3.0-or-later
// TFrmMainProbe: what tests and the screenshot tool may reach of the main
// window beyond its public commands: the controls a user sees, to click,
// type into and read as a user would. The window's code never uses it.
#pragma once

#include "app/gui/command_runner.h"
#include "app/gui/frm_main.h"

namespace kardomel {

class TFrmMainProbe {
 public:
  explicit TFrmMainProbe(const TFrmMain& window) : window_(window) {}

  // Toolbar actions.
  QAction* ActSplit() const { return window_.ActSplit; }
  QAction* ActGlue() const { return window_.ActGlue; }
  QAction* ActSend() const { return window_.ActSend; }
  QAction* ActInfo() const { return window_.ActInfo; }
  QAction* ActClose() const { return window_.ActClose; }

  // Source pane.
  QLabel* LblFileName() const { return window_.LblFileName; }
  QLabel* LblSrcSize() const { return window_.LblSrcSize; }
  QLabel* LblSrcCount() const { return window_.LblSrcCount; }
  QCheckBox* ChkDelete() const { return window_.ChkDelete; }
  QLineEdit* EdtSrcPath() const { return window_.EdtSrcPath; }
  TShellTree* TreeSrc() const { return window_.TreeSrc; }
  TShellList* LstSrc() const { return window_.LstSrc; }
  QLabel* LblSrcDiskFree() const { return window_.LblSrcDiskFree; }

  // Destination pane.
  QComboBox* CbxDstSize() const { return window_.CbxDstSize; }
  QToolButton* BtnUnit() const { return window_.BtnUnit; }
  QComboBox* CbxDstCount() const { return window_.CbxDstCount; }
  QToolButton* BtnRecalc() const { return window_.BtnRecalc; }
  QComboBox* CbxDstExt() const { return window_.CbxDstExt; }
  QCheckBox* ChkBatch() const { return window_.ChkBatch; }
  QCheckBox* ChkZip() const { return window_.ChkZip; }
  QLabel* LblZip() const { return window_.LblZip; }
  QRadioButton* RadSameDir() const { return window_.RadSameDir; }
  QRadioButton* RadOtherDir() const { return window_.RadOtherDir; }
  QToolButton* BtnNewFolder() const { return window_.BtnNewFolder; }
  QLineEdit* EdtDstPath() const { return window_.EdtDstPath; }
  TShellTree* TreeDst() const { return window_.TreeDst; }
  TShellList* LstDst() const { return window_.LstDst; }
  QLabel* LblDstDiskFree() const { return window_.LblDstDiskFree; }

  // Status bar.
  QLabel* LblPhase() const { return window_.LblPhase; }
  TLedGauge* Gauge() const { return window_.Gauge; }
  QLabel* LblStatus() const { return window_.LblStatus; }
  QPushButton* BtnCancel() const { return window_.BtnCancel; }

  // How the commands run (a test shortens the time before a notification).
  TCommandRunner& Runner() const { return *window_.FRunner; }

 private:
  const TFrmMain& window_;
};

}  // namespace kardomel
