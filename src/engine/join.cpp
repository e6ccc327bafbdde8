// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join.h"

#include <cerrno>
#include <memory>

#include "engine/join_naming.h"
#include "engine/join_repair.h"
#include "engine/join_run.h"
#include "engine/join_warnings.h"
#include "engine/media.h"
#include "engine/set_check.h"
#include "engine/set_members.h"
#include "engine/split_set.h"
#include "support/errors.h"
#include "support/part_number.h"
#include "support/path_names.h"
#include "support/text_fields.h"

namespace kardomel {

void TJoinRun::LoadShape() {
  sums_ = ReadSetChecksums(env_, in_.SourceFolder, in_.SelectedName);
  TDescriptorFacts facts;
  facts.Count = in_.PartCount;
  facts.Size = in_.DescriptorSize;
  shapeFault_ = ShapeOfSet(env_, in_.SourceFolder, in_.SelectedName, facts, sums_, shape_);
  count_ = shapeFault_ ? in_.PartCount : shape_.Count;
  set_ = {in_.SourceFolder, in_.SelectedName, count_, in_.DescriptorSize.has_value()};
  extension_ = in_.Extension;
  // A set of another tool names the file in its .crc, extension and all.
  if (extension_.empty() && !in_.DescriptorSize && shape_.NamedExtension)
    extension_ = *shape_.NamedExtension;
  sizeCheck_.emplace(shape_, in_.SelectedName);
}

bool TJoinRun::LastPartEndsTheSet() const {
  return count_ == 1 ? false : lastPartSize_ >= 0 && lastPartSize_ < sizeCheck_->PartSize();
}

std::string TJoinRun::PartThatIsNoFile() const {
  for (int64_t p = 1; p <= count_; ++p) {
    const std::string part = PartPathOf(p);
    if (!env_.EntryExists(part)) break;  // the rest comes on another disk
    if (!env_.IsRegularFile(part)) return part;
  }
  return {};
}

bool TJoinRun::MayWriteTo(const std::string& path, bool& replace) const {
  replace = env_.EntryExists(path);
  return !replace || ui_.AskOverwrite(path) == mrOverwrite;
}

TCopyEnd TJoinRun::CopyParts(TStream64& dest) {
  TCopyEnd end;
  progress_.PartCount = static_cast<int32_t>(count_);
  progress_.TotalSize = shape_.Size.value_or(in_.TotalSize);
  for (int64_t p = 1; p <= count_; ++p) {
    const std::string partPath = PartPathOf(p);
    while (!env_.EntryExists(partPath)) {
      if (ui_.ShowMessageDialog("Kardomel wartet.",
                                "Bitte legen Sie den nächsten Datenträger ein.\rKardomel wartet "
                                "auf die Teildatei " +
                                    partPath + ".",
                                TMsgKind::Information, mbOK | mbCancel) == mrCancel) {
        end.Outcome = TOutcome::Cancelled;
        return end;
      }
    }
    // A part on the next disk gets the same test as those present at the start.
    if (!env_.IsRegularFile(partPath)) {
      WarnPartIsNoFile(ui_, partPath);
      end.Outcome = TOutcome::Refused;
      return end;
    }
    std::unique_ptr<TStream64> part = env_.Open(partPath, TOpenMode::Read);
    const int64_t partSize = part->Size();
    // A part from the next disk gets the size check of those present at the start.
    end.Fault = sizeCheck_->CheckPart(p, partSize);
    int64_t copied = 0;
    if (!end.Fault) {
      progressObserver_.BeginPart(static_cast<int32_t>(p), partSize);
      copied = digests_.CopyPart(dest, *part, p, partPath, &progressObserver_, end.Fault);
    }
    if (end.Fault) {
      end.Outcome = TOutcome::Refused;
      return end;
    }
    lastPartSize_ = partSize;
    if (copied != partSize)
      throw EKardomel("Die Teildatei " + partPath + " wurde nicht vollständig übernommen (" +
                      std::to_string(copied) + " von " + std::to_string(partSize) +
                      " Bytes).\rDie Teildateien wurden nicht gelöscht.");
    end.Copied += copied;
  }
  return end;
}

bool TJoinRun::ExtensionUsable() const {
  // Another tool's set tells the name itself (film.7z.001), as does the
  // user with an output name.
  if (!RebuiltNameKnown(in_.SelectedName, extension_, in_.DescriptorSize.has_value(),
                        shape_.NamedExtension) &&
      in_.OutputName.empty()) {
    WarnNoExtension(ui_);
    return false;
  }
  // The extension comes from a file that may have travelled in an archive
  // from anywhere: it is data, and must never lead out of the folder or
  // onto another name.
  const std::string name = DestName();
  if (!IsPlainExtension(extension_) || name.empty() || name == "." || name == "..") {
    WarnUnusableExtension(ui_, extension_);
    return false;
  }
  return true;
}

std::optional<TField> TJoinRun::RefuseBeforeJoin(std::string& dest) {
  LoadShape();
  if (!ExtensionUsable()) return TField::Extension;
  dest = AddBackslash(JoinFolder(in_)) + DestName();
  if (IsMemberOfSet(dest)) {
    WarnDestIsMember(ui_, dest);
    return TField::Extension;
  }
  if (IsFolderAt(dest)) {
    WarnDestIsFolder(ui_, dest);
    return TField::Extension;
  }
  if (std::string part = PartThatIsNoFile(); !part.empty()) {
    WarnPartIsNoFile(ui_, part);
    return TField::None;
  }
  if (!shapeFault_) shapeFault_ = sizeCheck_->CheckPresent(env_, in_.SourceFolder);
  if (shapeFault_) {
    Warn(*shapeFault_);
    return TField::None;
  }
  return std::nullopt;
}

bool TJoinRun::EnsureSpace(std::string& dest, bool& replace) {
  // A folder chosen for lack of space gets the same checks as the first one.
  auto acceptFolder = [&](const std::string& candidate) {
    if (IsMemberOfSet(candidate)) {
      WarnDestIsMember(ui_, candidate);
      return false;
    }
    if (IsFolderAt(candidate)) {
      WarnDestIsFolder(ui_, candidate);
      return false;
    }
    bool replaceThere = false;
    if (!MayWriteTo(candidate, replaceThere)) return false;
    replace = replaceThere;
    return true;
  };
  // The existing file stays until the new one is complete, so the space it
  // takes does not count as free.
  // The size field holds the descriptor's size; only a .crc knows better.
  const int64_t required = in_.DescriptorSize ? in_.TotalSize : shape_.Size.value_or(in_.TotalSize);
  return EnsureJoinSpace(env_, ui_, dest, required, acceptFolder);
}

void TJoinRun::Discard() {
  out_.reset();
  env_.DeleteEntry(tempPath_);
}

TCopyEnd TJoinRun::WriteJoined(const std::string& dest, bool replace) {
  // The rebuilt file is no easier to read than the parts it comes from.
  uint32_t permissions = kPrivatePermissions;
  if (!env_.GetPermissions(PartPathOf(1), permissions)) permissions = kPrivatePermissions;
  out_ = env_.CreateTempWithPermissions(dest, permissions, tempPath_);
  TCopyEnd end = CopyParts(*out_);
  if (end.Outcome == TOutcome::Done)
    end.Fault = digests_.CheckWhole(ExtractFileName(dest), end.Copied);
  if (end.Fault) end.Outcome = TOutcome::Refused;
  if (end.Outcome != TOutcome::Done) return end;
  const int64_t written = out_->Size();
  const int64_t expected = shape_.Size.value_or(end.Copied);
  joinedSize_ = expected;
  if (written != end.Copied || end.Copied != expected)
    throw EKardomel("Die Datei " + dest + " hat " + std::to_string(written) +
                    " Bytes, erwartet wurden " + std::to_string(expected) +
                    " Bytes.\rDie Teildateien wurden nicht gelöscht.");
  // On the medium before it takes the name where a crash could otherwise
  // cost something: the old file it replaces, or the parts deleted next.
  // A new name beside parts that stay costs nothing, and waiting for the
  // medium would double the time of a large join.
  if (replace || in_.DeleteParts) out_->Flush();
  if (!env_.GetFileId(tempPath_, writtenId_))
    throw EKardomel("Die Datei " + tempPath_ + " ist verschwunden, während sie geschrieben wurde.");
  // The stream stays open until the rename, so that no other join takes
  // the temporary file for one left behind.
  try {
    env_.RenameEntry(tempPath_, dest, replace);
  } catch (const EFileError& error) {
    if (error.Code() != EEXIST) throw;
    // Another run finished first; the user never agreed to replace its file.
    throw EKardomel("Die Datei " + dest +
                    " ist entstanden, während sie zusammengesetzt wurde, und wurde nicht "
                    "überschrieben.\rDie Teildateien wurden nicht gelöscht.");
  }
  out_.reset();
  return end;
}

std::string TJoinRun::DeleteIfProven(const std::string& dest,
                                     std::vector<std::string>& notDeleted) {
  // Counted parts may go on where the count stopped (on another disk):
  // they are deleted only when the last one shows the set's end. A
  // checksum file that could not be used leaves the set unproven: the
  // parts stay.
  const bool countKnown = shape_.CountChecked || LastPartEndsTheSet();
  const bool mayDelete = countKnown && sums_.Unusable.empty();
  if (!sums_.Unusable.empty()) WarnUnusableChecksums(ui_, sums_, in_.DeleteParts);
  if (!shape_.CountChecked)
    WarnCountNotChecked(ui_, sums_, shape_, in_.SelectedName, count_,
                        in_.DeleteParts && !countKnown);
  if (!in_.DeleteParts) return "";
  if (!mayDelete) {
    notDeleted = MembersPresent();
    return "\rDie Teildateien wurden nicht gelöscht.";
  }
  TFileId now;
  if (!env_.GetFileId(dest, now) || !(now == writtenId_) || env_.EntrySize(dest) != joinedSize_) {
    // Another run put its own file there meanwhile: the parts are the
    // only sure copy.
    notDeleted = MembersPresent();
    return "\rDie Teildateien wurden nicht gelöscht, weil unter " + dest +
           " inzwischen eine andere Datei liegt.";
  }
  notDeleted = DeleteMembers(env_, MembersPresent());
  if (notDeleted.empty()) return "\rDie Teildateien wurden gelöscht.";
  std::string text = "\rDiese Dateien des Teilesatzes konnten nicht gelöscht werden:";
  for (const std::string& member : notDeleted) text += "\r" + member;
  return text;
}

TJoinResult TJoinRun::Run() {
  if (in_.Output != nullptr) return RunIntoStream();
  TJoinResult result;
  std::string dest;
  if (std::optional<TField> focus = RefuseBeforeJoin(dest)) {
    result.Outcome = TOutcome::Refused;
    result.Focus = *focus;
    return result;
  }
  TBusyScope busy(ui_);
  bool replace = false;
  if (!MayWriteTo(dest, replace)) {
    busy.Leave();
    ui_.ShowMessageDialog("Hinweis.", "Die Datei " + dest + " wurde nicht zusammengesetzt.",
                          TMsgKind::Information, mbOK);
    result.Outcome = TOutcome::Cancelled;
    return result;
  }
  if (!EnsureSpace(dest, replace)) {
    result.Outcome = TOutcome::Cancelled;
    return result;
  }
  result.DestPath = dest;
  std::string summary;
  try {
    const TCopyEnd end = WriteJoined(dest, replace);
    if (end.Outcome != TOutcome::Done) {
      Discard();
      busy.Leave();
      if (end.Fault) Warn(*end.Fault);
      result.Outcome = end.Outcome;
      return result;
    }
    summary =
        dest + " wurde zusammengesetzt." + repairNote_ + DeleteIfProven(dest, result.NotDeleted);
  } catch (const ECancelled&) {
    // Stopped by the user during the copy: the temporary file goes, every
    // part stays, and nothing reached the final name.
    Discard();
    result.Outcome = TOutcome::Cancelled;
    return result;
  } catch (...) {
    if (out_) Discard();
    throw;
  }
  ui_.ShowMessageDialog("Teildateien zusammengesetzt.", summary,
                        result.NotDeleted.empty() ? TMsgKind::Information : TMsgKind::Warning,
                        mbOK);
  return result;
}

TJoinResult RunJoin(const TJoinInput& input, TEnv& env, TInteraction& ui) {
  // Parts lost or damaged are rebuilt first where recovery data lie beside them.
  TJoinRepair repair(input, env, ui);
  if (!repair.Prepare()) return {TOutcome::Refused, TField::None, {}, {}};
  TJoinResult result = TJoinRun(repair.Input(), repair.Env(), ui, repair.Note()).Run();
  repair.Finish(result);
  return result;
}

}  // namespace kardomel
