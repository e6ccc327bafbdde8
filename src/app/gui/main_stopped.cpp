// SPDX-License-Identifier: GPL-3.0-or-later
// After a command the user stopped: what stayed on disk is said, and the
// whole parts of a stopped split may be removed at once.
#include "app/gui/frm_main.h"
#include "delivery/mail/send.h"
#include "support/path_names.h"

namespace kardomel {

void TFrmMain::ShowSplitClosing(const TSplitResult& result) {
  const TNotice& closing = result.Closing;
  if (closing.Instruction.empty()) return;
  // A stop signal ends the program as soon as the command has cleaned up;
  // it waits for no question.
  if (result.Outcome != TOutcome::Cancelled || result.Files.empty() || FPendingSignal != 0) {
    ShowNotice(Questions(), closing);
    return;
  }
  const std::string question =
      closing.Content +
      "\r\rSollen diese Dateien gelöscht werden? Sie werden endgültig gelöscht, nicht in den "
      "Papierkorb verschoben.";
  if (Questions().ShowMessageDialog(closing.Instruction, question, closing.Kind, mbYes | mbNo) !=
      mrYes)
    return;
  std::string kept;
  for (const std::string& path : result.Files)
    if (!FEnv->DeleteEntry(path)) kept += "\r" + path;
  if (!kept.empty())
    Questions().ShowMessageDialog("Nicht alle Teildateien gelöscht.",
                                  "Diese Dateien konnten nicht gelöscht werden:" + kept,
                                  TMsgKind::Warning, mbOK);
}

void TFrmMain::ShowJoinStopped(const TJoinResult& result) {
  // A cancelled question needs no report; a stop in the middle of the copy does.
  if (result.Outcome != TOutcome::Cancelled || !FCancelRequested) return;
  const std::string target =
      result.DestPath.empty() ? std::string("Die Datei") : "Die Datei " + result.DestPath;
  Questions().ShowMessageDialog(
      "Zusammensetzen abgebrochen.",
      target + " wurde nicht geschrieben. Die Teildateien bleiben unverändert erhalten.",
      TMsgKind::Warning, mbOK);
}

void TFrmMain::ShowSendStopped(const TSendResult& result) {
  // A stop between two hand-overs is in the send's own report, which names
  // each message that did not go; a stop while splitting leaves nothing.
  if (result.Outcome != TOutcome::Cancelled || !FCancelRequested || !result.Messages.empty())
    return;
  Questions().ShowMessageDialog("Versenden abgebrochen.",
                                "Es wurde nichts versandt. Die Teildateien, die schon geschrieben "
                                "waren, wurden wieder entfernt.",
                                TMsgKind::Warning, mbOK);
}

}  // namespace kardomel
