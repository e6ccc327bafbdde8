// SPDX-License-Identifier: GPL-3.0-or-later
// The split with "Datei(en) vorher zippen": the archive's name and, where
// needed, its password asked for, then the selection packed, the archive
// split (or sent) and removed by the delivery step the command-line tool
// runs too.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "app/gui/command_runner.h"
#include "app/gui/frm_main.h"
#include "app/gui/shell_view.h"
#include "delivery/mail/send.h"
#include "delivery/options.h"
#include "delivery/zip/zip_split.h"
#include "dialogs/frm_info.h"
#include "support/path_names.h"
#include "support/paths.h"
#include "ui/qt_text.h"

namespace kardomel {

namespace {

// The hand-over's result as the split's that the zip step reports on: the
// parts it wrote into the send folder, how it ended, and whether the
// archive changed while it was split. Its closing message stays empty: the
// hand-over showed its own report.
TSplitResult AsSplitResult(const TSendResult& sent) {
  TSplitResult split;
  split.Outcome = sent.Outcome;
  split.Focus = sent.Focus;
  split.BasePath = sent.Folder;
  split.PartsWritten = sent.Parts;
  split.SourceChanged = sent.SourceChanged;
  return split;
}

}  // namespace

std::function<TSplitResult(const TSplitInput&, TEnv&, TInteraction&)> TFrmMain::ArchiveCutter(
    bool send) {
  // "&Versenden" mails the archive's parts instead of leaving them.
  if (send)
    return [this](const TSplitInput& split, TEnv& env, TInteraction& ui) {
      const TSendResult sent = RunSend({split, {}}, env, ui, *FLauncher);
      ShowSendStopped(sent);
      return AsSplitResult(sent);
    };
  // A stopped split of the archive offers to remove its whole parts, as a
  // split of a file does; the zip step then has nothing more to say.
  return [this](const TSplitInput& split, TEnv& env, TInteraction& ui) {
    TSplitResult result = RunSplit(split, env, ui);
    if (result.Outcome == TOutcome::Cancelled) {
      ShowSplitClosing(result);
      result.Closing = {};
    }
    return result;
  };
}

bool TFrmMain::ZipThenSplit(bool send) {
  const std::optional<TShListData> item = LstSrc->SelectedItem();
  if (!item) return true;
  TOptions options = FOptions;
  TZipSplitInput input;
  input.ArchiveName = ProposedArchiveName(item->FileName, options.Zip.Sfx);
  if (!AskArchiveName(Questions(), input.ArchiveName)) return true;
  if (PasswordToBeAsked(options.Zip) && !AskArchivePassword(Questions(), options.Zip.Password))
    return true;
  EvaluateTypedSize();

  input.Items = LstSrc->SelectedPaths();
  input.SourceFolder = LstSrc->Folder();
  input.Zip = options.Zip;
  input.StubPath = CompanionFilePath("sfx32pro.bin");
  input.Split.SameDir = RadSameDir->isChecked();
  input.Split.DestFolder = TreeDst->SelectedPathName();
  input.Split.Members = SplitMembersOf(options, ChkBatch->isChecked());
  // The fields were evaluated for the selected file; the archive's size
  // decides the count, so the size leads again.
  input.Texts = {ToStdString(CbxDstSize->currentText()), ToStdString(CbxDstCount->currentText())};
  input.Lead = TSizeLead::Size;

  FSplitPhase = send ? QStringLiteral("Teilen und Versenden…") : QStringLiteral("Teilen…");
  return FRunner->Run(QStringLiteral("Packen…"), [&] {
    const std::unique_ptr<TArchiveWriter> writer = MakeLibzipArchiveWriter();
    const TZipSplitResult result =
        RunZipSplit(input, *FEnv, Questions(), *writer, ArchiveCutter(send));
    CbxDstSize->setEditText(ToQString(result.Texts.Size));
    CbxDstCount->setEditText(ToQString(result.Texts.Count));
    TCommandOutcome outcome{result.Outcome, result.Focus};
    // A send leaves its parts in the send folder: the destination tree stays.
    if (!input.Split.SameDir && !send)
      outcome.WrittenFolder = ExtractFilePath(result.Split.BasePath);
    return outcome;
  });
}

}  // namespace kardomel
