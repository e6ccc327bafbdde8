// SPDX-License-Identifier: GPL-3.0-or-later
// The split and the join from the window: the controls fill the engine's
// input, the engine does the work, the window acts on the result.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <algorithm>

#include "app/gui/command_runner.h"
#include "app/gui/frm_main.h"
#include "app/gui/led_gauge.h"
#include "app/gui/shell_view.h"
#include "dialogs/frm_info.h"
#include "engine/join.h"
#include "engine/split.h"
#include "engine/split_sizing.h"
#include "support/path_names.h"
#include "ui/qt_text.h"
#include "ui/url_label.h"

namespace kardomel {

namespace {

// How often a running copy lets the window paint.
constexpr qint64 kRepaintMillis = 50;

}  // namespace

void TFrmMain::FocusField(TField field) {
  QWidget* target = nullptr;
  switch (field) {
    case TField::Size:
      target = CbxDstSize;
      break;
    case TField::Count:
      target = CbxDstCount;
      break;
    case TField::Extension:
      target = CbxDstExt;
      break;
    case TField::None:
      break;
  }
  if (target != nullptr && target->isEnabled()) target->setFocus();
}

bool TFrmMain::BtnSplitClick(QObject* sender) {
  // Several selected items are always zipped, whatever the box shows.
  if (FSeveral || ChkZip->isChecked()) return ZipThenSplit(sender == ActSend);
  std::optional<TSplitInput> input;
  if (!Guarded([&] { input = SplitInputFromWindow(); })) return false;
  if (!input) return true;
  if (sender == ActSend) return ExecuteSend(*input);
  return EnoughSpaceBeforeSplit(*input) && ExecuteSplit(*input, true);
}

void TFrmMain::EvaluateTypedSize() {
  if (focusWidget() != nullptr &&
      (focusWidget() == CbxDstSize || CbxDstSize->isAncestorOf(focusWidget())))
    CbxDstSizeExit();
}

std::optional<TSplitInput> TFrmMain::SplitInputFromWindow() {
  const std::optional<TShListData> item = LstSrc->SelectedItem();
  if (!item) return std::nullopt;
  EvaluateTypedSize();
  TSizeTexts texts{ToStdString(CbxDstSize->currentText()), ToStdString(CbxDstCount->currentText())};
  const TPartSizing sizing = SplitSizing(FSrcSize, texts, TSizeLead::Texts, Questions());
  CbxDstSize->setEditText(ToQString(texts.Size));
  CbxDstCount->setEditText(ToQString(texts.Count));
  if (sizing.CountRefused) FocusField(TField::Count);
  if (sizing.SizeRefused) {
    FocusField(TField::Size);
    return std::nullopt;
  }

  TSplitInput input;
  input.SourcePath = item->PathName;
  input.PartSize = sizing.PartSize;
  input.PartCount = sizing.PartCount;
  input.SameDir = RadSameDir->isChecked();
  input.DestFolder = TreeDst->SelectedPathName();
  input.Members = SplitMembersOf(FOptions, ChkBatch->isChecked());
  return input;
}

bool TFrmMain::ExecuteSplit(const TSplitInput& input, bool followDestination) {
  return FRunner->Run(QStringLiteral("Teilen…"), [&] {
    TSplitInput shown = input;
    shown.ShowClosing = false;  // said below, with the offer to remove the parts of a stop
    const TSplitResult result = RunSplit(shown, *FEnv, Questions());
    ShowSplitClosing(result);
    TCommandOutcome outcome{result.Outcome, result.Focus};
    if (followDestination && !input.SameDir)
      outcome.WrittenFolder = ExtractFilePath(result.BasePath);
    return outcome;
  });
}

bool TFrmMain::BtnUnSplitClick() {
  if (!LstSrc->SelectedItem() || !FPreparedJoin) return true;
  return ExecuteJoin(JoinInputFromWindow(), true);
}

bool TFrmMain::ExecuteJoin(const TJoinInput& input, bool followDestination) {
  return FRunner->Run(QStringLiteral("Zusammensetzen…"), [&] {
    const TJoinResult result = RunJoin(input, *FEnv, Questions());
    ShowJoinStopped(result);
    TCommandOutcome outcome{result.Outcome, result.Focus};
    outcome.ClearSelection = true;
    if (followDestination && !input.SameDir)
      outcome.WrittenFolder = ExtractFilePath(result.DestPath);
    return outcome;
  });
}

void TFrmMain::ShowProgress(const TProgress& progress) {
  const int percent = GaugePercent(progress);
  if (Gauge->MaxValue() != 100) Gauge->SetMaxValue(100);
  if (Gauge->Progress() != percent) Gauge->SetProgress(percent);
  // The throughput counts the time between reports only, not the time a
  // question (a missing part, the next disk) kept the copy waiting.
  const uint64_t now = FEnv->NowMicros();
  if (FCopyClockRunning) FCopyMicros += now - FCopyLast;
  FCopyLast = now;
  FCopyClockRunning = true;
  // The last figure of a command is always shown: it stays on screen under
  // the closing report.
  const bool last = progress.TotalSize > 0 && progress.TotalDone >= progress.TotalSize;
  if (!last && FProgressClock.isValid() && FProgressClock.elapsed() < kRepaintMillis) return;
  FProgressClock.start();
  LblStatus->setText(ProgressText(progress, FCopyMicros));
  LblPhase->setText(FPhase + RemainingText(progress, FCopyMicros));
  LblStatus->setToolTip(QStringLiteral("%1 von %2 Bytes")
                            .arg(QLocale().toString(static_cast<qlonglong>(progress.TotalDone)),
                                 QLocale().toString(static_cast<qlonglong>(progress.TotalSize))));
  // Keeps the window painted and answering the system; the input that
  // arrives meanwhile is dropped by the window's event filter, all but the
  // request to stop.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int GaugePercent(const TProgress& progress) {
  // Percent of the command's bytes in every phase: packing reports percent,
  // a split or join the part it is at, and one number on the gauge must not
  // mean either by turns. Without a total the parts stand in for the bytes.
  if (progress.TotalSize > 0)
    return static_cast<int>(std::clamp<int64_t>(progress.TotalDone, 0, progress.TotalSize) * 100 /
                            progress.TotalSize);
  if (progress.PartCount > 0)
    return std::clamp(progress.Part, 0, progress.PartCount) * 100 / progress.PartCount;
  return 0;
}

void TFrmMain::PauseCopyClock() { FCopyClockRunning = false; }

void TFrmMain::ShowPhase(TPhase phase) {
  FPhase = phase == TPhase::Packing ? QStringLiteral("Packen…") : FSplitPhase;
  LblPhase->setText(FPhase);
  LblStatus->clear();
  Gauge->SetProgress(0);
  FCopyMicros = 0;
  FCopyClockRunning = false;
  FProgressClock.invalidate();
}

QString RemainingText(const TProgress& progress, uint64_t copyMicros) {
  // Guessed from the throughput so far, once there is one to go by.
  if (copyMicros < 1000000 || progress.TotalSize <= 0 || progress.TotalDone <= 0) return {};
  const double perByte = static_cast<double>(copyMicros) / 1e6 / progress.TotalDone;
  const auto seconds = static_cast<qint64>(perByte * (progress.TotalSize - progress.TotalDone));
  return QStringLiteral(" noch %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ProgressText(const TProgress& progress, uint64_t copyMicros) {
  // Sizes with one decimal, so that the text fits its panel at any size of
  // file: "1,4 GiB von 3,0 GiB, 171,3 MiB/s".
  const QLocale locale;
  auto size = [&](int64_t bytes) { return locale.formattedDataSize(bytes, 1); };
  QString text =
      progress.TotalSize > 0
          ? QStringLiteral("%1 von %2").arg(size(progress.TotalDone), size(progress.TotalSize))
          : size(progress.TotalDone);
  const double seconds = static_cast<double>(copyMicros) / 1e6;
  if (seconds > 0.2)
    text += QStringLiteral(", %1 MiB/s")
                .arg(locale.toString(
                    static_cast<double>(progress.TotalDone) / seconds / (1024.0 * 1024.0), 'f', 1));
  return text;
}

}  // namespace kardomel
