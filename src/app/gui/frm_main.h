// SPDX-License-Identifier: GPL-3.0-or-later
// TFrmMain: the main window. A source pane (folder tree and file list) on
// the left, the part size, count, extension, options and a destination pane
// on the right, the toolbar on top and the LED gauge below. What the user
// can do follows from the item selected in the source list; the split and
// the join themselves are engine commands that the handlers here only feed
// from the controls and answer for.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delivery/options.h"
#include "engine/env.h"
#include "engine/interaction.h"
#include "engine/join.h"
#include "engine/selection.h"
#include "engine/split.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidget;

namespace kardomel {

struct TSendResult;

class TCommandRunner;
class TFrmInfo;
class TKeyPreview;
class TLedGauge;
class TQtInteraction;
class TShellList;
class TShellTree;
class TLauncher;
class TWindowInteraction;
struct TSettings;
enum class TField;

// The status text of a running copy: done and total sizes and, after the
// first fraction of a second of copying, the throughput.
QString ProgressText(const TProgress& progress, uint64_t copyMicros);
// The time a running copy still needs at its throughput so far, " noch
// m:ss"; empty in its first second or when the total is unknown.
QString RemainingText(const TProgress& progress, uint64_t copyMicros);
// The gauge's position, 0..100: the percent of the command's bytes done,
// the same measure while packing, splitting and joining.
int GaugePercent(const TProgress& progress);

class TFrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // Env is the system the commands work on (null: the real one); it must
  // outlive the window.
  explicit TFrmMain(TEnv* env = nullptr, QWidget* parent = nullptr);
  ~TFrmMain() override;

  // Answers every question of the window's commands from Responder instead
  // of the Qt dialogs (null restores them). Not owned.
  void SetResponder(TInteraction* responder);
  // Help, manual, the options dialog's links, the mail hand-over and the
  // desktop integration's tools start through Opener instead of the desktop
  // (null restores it). Not owned.
  void SetLauncher(TLauncher* opener);
  // The folders both trees show when the window is first shown, in place of
  // the stored ones (without settings: the home folder). Call after
  // FormCreate, which sets the stored ones, and before show().
  void SetStartFolders(const std::string& source, const std::string& destination);

  // Start-up, after construction and before show(): fixes the settings file
  // at IniFilePath and loads every setting from it, placement included. A
  // window that never ran FormCreate neither loads nor saves settings.
  void FormCreate(const std::string& iniFilePath);
  // The program's arguments (without the program name), evaluated once the
  // window is shown: a member of a split set is joined at once, another file
  // split at once when the automatic split is on, and the window then
  // closes itself. Call before show().
  void SetCommandLine(std::vector<std::string> args);
  // The file a later start of the program handed over while this window is
  // open: its folder is shown and the file selected, nothing more; what to
  // do with it stays the user's choice. No existing file, or a command still
  // running, leaves all as is.
  void SelectHandedFile(const std::string& path);
  const std::string& IniFilePath() const { return FIniFilePath; }
  // True once the window was shown and its command line evaluated.
  bool Started() const { return FStarted; }

  // The settings file: the load (start-up) and the save, which writes every
  // key. SaveSettings
  // throws when the file cannot be written; a folder or other non-file at the
  // settings path, or a file that could not be read (now or at start), is
  // left alone with a warning.
  void LoadSettings();
  void SaveSettings();
  bool Busy() const { return FBusy; }
  // SIGTERM or SIGHUP arrived: a running command stops as after Escape and
  // cleans up; once it has ended (at once when the window is idle) the
  // program ends as the signal's default action ends it, without saving.
  void StopOnSignal(int signal);
  // Replaces that ending (tests).
  void SetSignalEnd(std::function<void(int)> end) { FSignalEnd = std::move(end); }
  int64_t SrcSize() const { return FSrcSize; }
  TFrmInfo* FrmInfo() const { return FFrmInfo; }
  // The options the window works with; the options dialog edits a copy.
  const TOptions& Options() const { return FOptions; }
  void SetOptions(const TOptions& options) { FOptions = options; }

  // Selection and mode.
  void LbxSrcFileChange();
  void ShowSourceSize(const std::string& path);
  void SetIdle(bool idle);
  void RadSameDirClick();
  void TreeSrcChange();
  void TreeDstChange();
  void BtnAktualisierenClick();
  void BtnNewFolderClick();
  void UpdateSizeColour();

  // Size and count fields.
  void CbxDstSizeExit();
  void CbxDstCountExit();
  void CbxDstExtExit();
  void BtnUnitClick();

  // Commands. Sender ActSend asks for the split-and-send. Both return false
  // when the command ended in an error (shown under "Fehlermeldung!").
  bool BtnSplitClick(QObject* sender = nullptr);
  bool BtnUnSplitClick();

  // Frame.
  void BtnOptimizeClick();
  void BtnInfoClick();
  void BtnHelpClick(int tag);
  void BtnPDFClick();
  void BtnCloseClick();
  void SetHintsVisible(bool value);
  // The options dialog's OK: ties the program into the desktop for the user
  // (On) or removes it, for the running program's path; silent on failure.
  void ApplyShellIntegration(bool on);
  // Both file lists show grid lines when the options dialog asks for them.
  void ApplyGridLines();

  friend class TCommandRunner;
  friend class TFrmMainProbe;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;  // main_fit.cpp
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Files dropped from a file manager (main_drop.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  QMenu* createPopupMenu() override { return nullptr; }  // the toolbar stays

 private:
  // Actions.
  QAction* ActSplit;
  QAction* ActGlue;
  QAction* ActSend;
  QAction* ActOptimize;
  QAction* ActRefresh;
  QAction* ActInfo;
  QAction* ActHelp;
  QAction* ActPDF;
  QAction* ActClose;
  QToolBar* BarMain;
  QToolButton* BtnHelpMenu;

  // Left pane.
  QSplitter* SplitClient;
  QWidget* PnlLeft;
  QGroupBox* GrpSource;
  QLabel* LblFileName;
  QLabel* LblSrcSize;
  QLabel* LblSrcCount;
  QCheckBox* ChkDelete;
  QLineEdit* EdtSrcPath;  // the path line above the source tree
  QSplitter* SplitSource;
  TShellTree* TreeSrc;
  QWidget* PnlSrcLstSrc;
  TShellList* LstSrc;
  QWidget* PnlSrcFilter;
  QLabel* LblSrcDiskFree;

  // Right pane.
  QWidget* PnlRight;
  QGroupBox* GrpDest;
  QComboBox* CbxDstSize;
  QToolButton* BtnUnit;
  QComboBox* CbxDstCount;
  QToolButton* BtnRecalc;
  QComboBox* CbxDstExt;
  QCheckBox* ChkBatch;
  QCheckBox* ChkZip;
  QLabel* LblZip;
  QRadioButton* RadSameDir;
  QRadioButton* RadOtherDir;
  QToolButton* BtnNewFolder;
  QLineEdit* EdtDstPath;
  QSplitter* SplitDest;
  TShellTree* TreeDst;
  QWidget* PnlDstLstDst;
  TShellList* LstDst;
  QWidget* PnlDstFilter;
  QLabel* LblDstDiskFree;

  // Status bar.
  QLabel* LblPhase;  // what runs, and the time it still needs
  TLedGauge* Gauge;
  QLabel* LblStatus;
  QPushButton* BtnCancel;  // shown while a command runs

  void CreateActions();
  void CreateToolBar();
  void CreateLeftPane();
  void CreateRightPane();
  void CreateStatusBar();
  // The path line above Tree, and a typed folder opened (main_paths.cpp).
  QLineEdit* CreatePathLine(const char* name, TShellTree* tree);
  void GoToTypedFolder(QLineEdit& line, TShellTree& tree);
  // Alt accelerators and the tab order (main_keyboard.cpp).
  void SetUpKeyboard();
  // Raises the minimum size until every caption is whole (main_fit.cpp).
  void GrowMinimumToFitCaptions();
  // The panes in a scroll area, so that the window's minimum size can give
  // way to a screen smaller than the captions need (main_fit.cpp).
  void ScrollWhenTheScreenIsSmaller();
  // The minimum size the captions need, cut to the work area of the
  // window's screen.
  void FitMinimumToScreen();
  // The minimum and the window itself fitted to the work area, with the
  // window frame as it is known now (main_fit.cpp).
  void FitToScreen();
  // Stopping a running command (main_cancel.cpp).
  void CreateCancelButton();
  void ShowCancelButton(bool busy);
  void RequestCancel();
  // Ends the program for Signal, or runs the ending a test put in its place.
  void EndBySignal(int signal);
  // True for the input the busy window lets through (the cancel button);
  // Escape is taken here as the request to stop.
  bool TakesInputWhileBusy(QObject* watched, QEvent* event);
  void FormKeyDown(QKeyEvent& event);
  // Opens the manual at Section ("" its start) in the desktop's browser; a
  // missing manual or browser is said (main_frame.cpp).
  void OpenManual(const char* section);
  // The questions of the window's commands: the responder, else the dialogs.
  TInteraction& Questions();
  // Runs Body; an exception is shown under "Fehlermeldung!" and then dropped,
  // as the application-wide handler does. False when Body threw.
  bool Guarded(const std::function<void()>& body);
  void ShowError(const std::string& message);
  // Gives Field the focus when it is enabled.
  void FocusField(TField field);
  // Every enabled state of the window, derived from its state alone: busy
  // or idle, the mode of the evaluated selection, how many items are
  // selected, and the destination choice.
  void UpdateActions();
  // The split or the join of Input, run and answered for: a refusal focuses
  // its field, the end leaves the busy state. FollowDestination: the
  // destination tree was the command's destination and shows the folder it
  // wrote into. False when the command ended in an error or was cancelled.
  bool ExecuteSplit(const TSplitInput& input, bool followDestination);
  bool ExecuteJoin(const TJoinInput& input, bool followDestination);
  // The split's closing message; after a stop it names the whole parts that
  // stayed and offers to delete them (main_stopped.cpp).
  void ShowSplitClosing(const TSplitResult& result);
  // A send stopped before any message went: says that nothing was sent.
  void ShowSendStopped(const TSendResult& result);
  // After a join stopped in its copy: nothing was written, the parts stay.
  void ShowJoinStopped(const TJoinResult& result);
  // Split-and-send of Input ("&Versenden"): the set goes into a send folder
  // of its own and through the mail client. False as ExecuteSplit.
  bool ExecuteSend(const TSplitInput& input);
  // Start-up: removes the send folders of earlier runs that are old enough.
  void RemoveStaleSendFolders();
  // The split the window's fields and options ask for; nullopt when there is
  // nothing to split (or the command is still to come and said so). The
  // split and the send take the same input.
  std::optional<TSplitInput> SplitInputFromWindow();
  // A fixed destination disk too small for the whole set: said with both
  // figures, another folder offered (it replaces Input's destination).
  // False when the user cancelled (main_space.cpp).
  bool EnoughSpaceBeforeSplit(TSplitInput& input);
  // A size still being typed is evaluated as on leaving the field.
  void EvaluateTypedSize();
  // The split with the zip step before it: asks for the archive's name (and
  // password), packs the selection, splits the archive, or sends its parts
  // when Send is set. False as ExecuteSplit.
  bool ZipThenSplit(bool send);
  // What cuts the packed archive: the split, or split-and-send.
  std::function<TSplitResult(const TSplitInput&, TEnv&, TInteraction&)> ArchiveCutter(bool send);
  // Queues one LbxSrcFileChange after the selection of LstSrc has changed.
  void QueueSelectionChange();
  void ShowProgress(const TProgress& progress);
  // A question opened: the time until the next report is no copying time.
  void PauseCopyClock();
  // A command of several steps goes on to the next: its name in the status
  // bar, the gauge and the remaining time counted from the start again.
  void ShowPhase(TPhase phase);
  void ApplySelectionCount();
  // The join the window's fields ask for, from the prepared join of the
  // selected set member (which must be there).
  TJoinInput JoinInputFromWindow() const;
  // The file a join of the selection writes, "" outside join mode and while
  // the extension is still to be typed; shown as "Ziel: ..." in the idle
  // status bar (main_join_target.cpp).
  std::string JoinTargetPath() const;
  void ShowJoinTarget();
  // The source labels for several selected items (main_items.cpp).
  void ShowSeveralItems();
  // Both free-space lines, measured together; each shows a human size with
  // the exact "... Bytes frei" in its tooltip.
  void ShowFreeSpaces();
  void ShowFreeSpace(const std::string& path, QLabel* label);
  // The rest of the first show: the command line, then the closing refresh.
  void FormShow();
  // True when the file was only selected, for the size to be typed.
  bool RunCommandLine();
  // Selects Name in the source list once the list has read its folder.
  bool SelectStartFile(const std::string& name);
  // Shows Folder in the source tree and selects Names in the list, the
  // first one current, then evaluates the selection as a click does. False
  // when the first name did not appear in time.
  bool SelectInSourcePane(const std::string& folder, const std::vector<std::string>& names);
  // The focus after a selection made for the user: a file to split waits
  // for its size; a part to join needs nothing more, and the focus stays on
  // it, not in a field that happens to be enabled.
  void FocusAfterSelection();
  // Shows Folder in the source pane and selects Names there, the first one
  // current; no names: the folder is only opened (main_drop.cpp).
  void SelectDroppedEntries(const std::string& folder, const std::vector<std::string>& names);
  // Start-up: a folder or other non-file at the settings path, or a settings
  // file that cannot be read, is named in a warning, since nothing set in
  // this session can be kept.
  void WarnIfSettingsUnusable();
  // The window-dependent defaults of a full load, from the window as it is.
  void FillWindowDefaults(TSettings& settings) const;
  void ApplySettings(const TSettings& settings);
  TSettings CollectSettings() const;
  void RestoreWindowPlacement(const TSettings& settings);
  // The pane sizes from the settings; where none were saved, the default
  // split of SplitPanesForRows.
  void ApplyPaneSizes();
  // A first start without saved pane sizes: the window grows until every
  // tree can show its default rows, and the trees get them
  // (main_tree_rows.cpp).
  bool PaneSizesSaved() const;
  void GrowForPaneRows();
  void SplitPanesForRows();

  TEnv* FEnv;
  int64_t FSrcSize = 0;
  // What the enabled states follow. FModeEvaluated is false until the
  // selection is first evaluated and again once the source folder changed;
  // the commands of the mode wait for the next evaluation.
  TSelectionMode FMode = TSelectionMode::Empty;
  bool FModeEvaluated = false;
  bool FSeveral = false;  // two or more items selected in the source list
  // In join mode, the join the selected set member gives (descriptor read or
  // parts counted); the command adds the extension field and destination.
  std::optional<TJoinInput> FPreparedJoin;
  bool FBusy = false;
  bool FSelectionQueued = false;
  bool FFirstShow = true;
  bool FHintsVisible = true;
  bool FStarted = false;
  bool FCancelRequested = false;
  int FPendingSignal = 0;  // a stop signal that ends the program after the command
  std::function<void(int)> FSignalEnd;
  std::string FStartSource;
  std::string FStartDest;
  std::string FIniFilePath;
  // The sentence naming a settings file that could not be read at start;
  // the window then holds defaults, which must not replace the user's file.
  std::string FSettingsUnreadAtStart;
  std::vector<std::string> FArgs;
  // Pane sizes from the settings, applied once the window has its layout.
  std::optional<std::vector<int>> FPaneSizes;
  QSize FCaptionsMinimum;  // what GrowMinimumToFitCaptions found
  QMargins FFittedFrame;   // the window frame FitToScreen counted
  TFrmInfo* FFrmInfo;
  TOptions FOptions;
  std::unique_ptr<TQtInteraction> FDialogs;
  TInteraction* FResponder = nullptr;
  TLauncher* FLauncher;
  TInteraction* FQuestions = nullptr;  // what the window interaction forwards to
  std::unique_ptr<TWindowInteraction> FInteraction;
  std::unique_ptr<TCommandRunner> FRunner;
  std::unique_ptr<TKeyPreview> FKeyPreview;
  QElapsedTimer FProgressClock;  // time since the last repaint of a copy
  // The time the running command spent copying, from FEnv's clock.
  uint64_t FCopyMicros = 0;
  QString FPhase;       // the running command's phase, for the status bar
  QString FSplitPhase;  // the name of a zip step's split ("Teilen…")
  uint64_t FCopyLast = 0;
  bool FCopyClockRunning = false;
};

}  // namespace kardomel
