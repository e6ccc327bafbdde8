// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_run.h"
#include "engine/join_warnings.h"
#include "support/errors.h"

namespace kardomel {

TJoinResult TJoinRun::RunIntoStream() {
  TJoinResult result;
  // Refused is the default, so every return before copying reports a refusal.
  result.Outcome = TOutcome::Refused;
  LoadShape();
  if (std::string part = PartThatIsNoFile(); !part.empty()) {
    WarnPartIsNoFile(ui_, part);
    return result;
  }
  // The present parts' sizes are checked only when reading the set's shape found no fault already.
  if (!shapeFault_) shapeFault_ = sizeCheck_->CheckPresent(env_, in_.SourceFolder);
  if (shapeFault_) {
    Warn(*shapeFault_);
    return result;
  }
  TBusyScope busy(ui_);
  // Bytes that went out cannot be taken back: from here on, any end but a
  // checked one spoils what the reader got.
  result.OutputSpoiled = true;
  TCopyEnd end;
  try {
    end = CopyParts(*in_.Output);
  } catch (const ECancelled&) {
    // A cancellation leaves OutputSpoiled true, because part of the bytes may already have reached
    // the reader.
    result.Outcome = TOutcome::Cancelled;
    return result;
  }
  // The name is used for the whole-file check and the message. It is the destination name when
  // that is known, else the bare base name.
  const std::string name = RebuiltNameKnown(in_.SelectedName, extension_,
                                            in_.DescriptorSize.has_value(), shape_.NamedExtension)
                               ? DestName()
                               : SetBaseName(in_.SelectedName);
  // The whole-file checksum is checked only after a full copy.
  if (end.Outcome == TOutcome::Done) end.Fault = digests_.CheckWhole(name, end.Copied);
  busy.Leave();
  if (end.Fault) Warn(*end.Fault);
  if (end.Outcome != TOutcome::Done || end.Fault) {
    // A checksum fault turns a completed copy into a refusal. Otherwise the copy's own outcome is
    // reported.
    result.Outcome = end.Fault ? TOutcome::Refused : end.Outcome;
    return result;
  }
  // Without an expected size, value_or compares Copied with itself, so this check cannot fail. The
  // throw leaves the result unreturned.
  if (end.Copied != shape_.Size.value_or(end.Copied))
    throw EKardomel("Die Teile ergeben " + std::to_string(end.Copied) + " Bytes, erwartet wurden " +
                    std::to_string(*shape_.Size) + " Bytes.");
  in_.Output->Flush();
  result.OutputSpoiled = false;
  result.Outcome = TOutcome::Done;
  // The empty destination means there is no rebuilt file on disk to prove the set by.
  DeleteIfProven("", result.NotDeleted);
  ui_.ShowMessageDialog("Teildateien zusammengesetzt.",
                        name + " wurde auf die Standardausgabe geschrieben.", TMsgKind::Information,
                        mbOK);
  return result;
}

}  // namespace kardomel
