#include "engine/join.h"

#include <cerrno>
#include <memory>

#include "engine/checksum_copy.h"
#include "engine/join_repair.h"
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
namespace {

// How copying the parts ended: Done with the bytes copied, Cancelled by the
// user, or Refused (with the warning to show, when one is still due).
struct TCopyEnd {
  TOutcome Outcome = TOutcome::Done;
  std::optional<TSetFault> Fault;
  int64_t Copied = 0;
};

class TJoinRun {
 public:
  // RepairNote: what the closing message says about parts rebuilt before.
  TJoinRun(const TJoinInput& input, TEnv& env, TInteraction& ui, const std::string& repairNote)
      : in_(input), env_(env), ui_(ui), repairNote_(repairNote), progressObserver_(ui, progress_) {}

  TJoinResult Run();

 private:
  std::string PartPathOf(int64_t p) const {
    return AddBackslash(in_.SourceFolder) +
           ChangeFileExt(in_.SelectedName, "." + FormatPartNumber(static_cast<int32_t>(p)));
  }
  // The name of the rebuilt file: the selected name with the extension, or
  // without any for a file that had none.
  std::string DestName() const {
    return ChangeFileExt(in_.SelectedName, extension_.empty() ? "" : "." + extension_);
  }
  // Reads what the files beside the parts say about the set: the count, the
  // size, the extension a .crc gives, the checksums.
  void LoadShape();
  void Warn(const TSetFault& fault) const {
    ui_.ShowMessageDialog(fault.Instruction, fault.Content, TMsgKind::Warning, mbOK);
  }
  // Copies part P into Dest, checking it against the checksum file on the
  // way. Returns the bytes copied; Fault names the part when it does not fit.
  int64_t CopyPart(TStream64& dest, TStream64& part, int64_t p, const std::string& partPath,
                   std::optional<TSetFault>& fault);
  // The whole file against the checksum files; nullopt when it fits.
  std::optional<TSetFault> CheckWhole(const std::string& dest, int64_t size);
  // Whether the set visibly ends with its last part: one shorter than the
  // others cannot be followed by more.
  bool LastPartEndsTheSet() const;
  bool IsMemberOfSet(const std::string& path) const;
  // A folder, or a link to one, at Path: no file may replace it.
  bool IsFolderAt(const std::string& path) const {
    return env_.IsFolder(path) || env_.IsFolder(path + "/.");
  }
  // The first of the parts present from part 1 on that is no regular file;
  // empty when there is none.
  std::string PartThatIsNoFile() const;
  // Asks before an existing file at Path is replaced. False when the user
  // keeps it; Replace tells whether there is a file to replace.
  bool MayWriteTo(const std::string& path, bool& replace) const;
  TCopyEnd CopyParts(TStream64& dest);
  // The warnings for a join that cannot begin, with the field to correct;
  // nullopt when it may, with Dest the path of the file to rebuild.
  std::optional<TField> RefuseBeforeJoin(std::string& dest);
  // Whether the extension can only ever extend the selected name.
  bool ExtensionUsable() const;
  // Makes sure there is room for the file at Dest, where the user may
  // choose another folder; false when the user gives up.
  bool EnsureSpace(std::string& dest, bool& replace);
  // Rebuilds the file under a temporary name beside Dest and gives it
  // Dest's name once it is complete and checked.
  TCopyEnd WriteJoined(const std::string& dest, bool replace);
  // Removes the unfinished file.
  void Discard();
  // Deletes the set when asked to and the file at Dest proves it complete;
  // returns what the closing message adds, NotDeleted the members that stay.
  std::string DeleteIfProven(const std::string& dest, std::vector<std::string>& notDeleted);
  // The set's members that are there: parts 1 ... N, the descriptor file
  // read, and the scripts and checksum files that name exactly this set.
  std::vector<std::string> MembersPresent() const;
  // Deletes the members present; returns those that stay.
  std::vector<std::string> DeleteSet() const;

  const TJoinInput& in_;
  TEnv& env_;
  TInteraction& ui_;
  std::string repairNote_;
  TProgress progress_;
  TPartProgress progressObserver_;
  std::string extension_;
  int64_t count_ = 0;
  TSetChecksums sums_;
  TSetShape shape_;
  std::optional<TSetFault> shapeFault_;
  std::optional<TPartSizeCheck> sizeCheck_;
  TSha256 wholeSha_;
  TCrc32 wholeCrc_;
  int64_t lastPartSize_ = -1;
  TFileId writtenId_;       // the file this join wrote, once it is complete
  int64_t joinedSize_ = 0;  // its size, once it is complete
  // The file being rebuilt under its temporary name, until it takes the
  // destination's name.
  std::unique_ptr<TStream64> out_;
  std::string tempPath_;
};

void TJoinRun::LoadShape() {
  sums_ = ReadSetChecksums(env_, in_.SourceFolder, in_.SelectedName);
  TDescriptorFacts facts;
  facts.Count = in_.PartCount;
  facts.Size = in_.DescriptorSize;
  shapeFault_ = ShapeOfSet(env_, in_.SourceFolder, in_.SelectedName, facts, sums_, shape_);
  count_ = shapeFault_ ? in_.PartCount : shape_.Count;
  extension_ = in_.Extension;
  // A set of another tool names the file in its .crc, extension and all.
  if (extension_.empty() && !in_.DescriptorSize && shape_.NamedExtension)
    extension_ = *shape_.NamedExtension;
  sizeCheck_.emplace(shape_, in_.SelectedName);
}

int64_t TJoinRun::CopyPart(TStream64& dest, TStream64& part, int64_t p, const std::string& partPath,
                           std::optional<TSetFault>& fault) {
  const size_t index = static_cast<size_t>(p - 1);
  const std::string listed = index < sums_.PartHex.size() ? sums_.PartHex[index] : "";
  // The whole file is checked even when every part is listed: a list that
  // ends early would otherwise let a truncated file pass.
  const bool whole = !sums_.WholeHex.empty() || sums_.Crc.has_value();
  // Without a checksum to compute the kernel copies the part on its own.
  if (listed.empty() && !whole) return dest.CopyFrom(part, 0, &progressObserver_);
  TSha256 partSha;
  std::vector<TDigest*> digests;
  if (!listed.empty()) digests.push_back(&partSha);
  if (whole && !sums_.WholeHex.empty()) digests.push_back(&wholeSha_);
  if (whole && sums_.Crc) digests.push_back(&wholeCrc_);
  part.SetPosition(0);
  const int64_t copied = CopyDigesting(dest, part, part.Size(), digests, &progressObserver_);
  if (!listed.empty() && partSha.HexDigest() != listed)
    fault = DamagedPart(ExtractFileName(partPath), "Ihre SHA-256-Prüfsumme stimmt nicht mit " +
                                                       sums_.Sha256Name + " überein.");
  return copied;
}

std::optional<TSetFault> TJoinRun::CheckWhole(const std::string& dest, int64_t size) {
  const std::string name = ExtractFileName(dest);
  auto damaged = [&](const std::string& file) {
    return TSetFault{"Datei " + name + " ist beschädigt.",
                     "Die zusammengesetzte Datei stimmt nicht mit " + file +
                         " überein; welche Teildatei beschädigt ist, lässt sich daraus nicht "
                         "sagen.\r" +
                         kNothingJoined};
  };
  if (!sums_.WholeHex.empty() && wholeSha_.HexDigest() != sums_.WholeHex)
    return damaged(sums_.Sha256Name);
  if (sums_.Crc && (wholeCrc_.Value() != sums_.Crc->Crc || size != sums_.Crc->Size))
    return damaged(sums_.CrcName);
  return std::nullopt;
}

bool TJoinRun::LastPartEndsTheSet() const {
  return count_ == 1 ? false : lastPartSize_ >= 0 && lastPartSize_ < sizeCheck_->PartSize();
}

bool TJoinRun::IsMemberOfSet(const std::string& path) const {
  TFileId folder, sourceFolder;
  bool sameFolder =
      ExtractFilePath(path) == AddBackslash(in_.SourceFolder) ||
      (env_.GetFileId(ExtractFilePath(path), folder) &&
       env_.GetFileId(AddBackslash(in_.SourceFolder), sourceFolder) && folder == sourceFolder);
  if (sameFolder &&
      ChangeFileExt(ExtractFileName(path), "") == ChangeFileExt(in_.SelectedName, "")) {
    std::string ext = ExtractFileExt(path);
    if (SameTextAscii(ext, ".KDM") || SameTextAscii(ext, ".bat")) return true;
    // The shell script and the checksum files are not guarded here: a file
    // named like them (install.sh) is rebuilt under its name, after the
    // overwrite question when that name is taken, and never deleted as a
    // member (MembersPresent).
    for (int64_t p = 1; p <= count_ && p <= kMaxFourDigitPart; ++p) {
      if (ext == "." + FormatPartNumber(static_cast<int32_t>(p))) return true;
    }
  }
  // The same file under another name (a link to a part).
  TFileId id;
  if (!env_.GetFileId(path, id)) return false;
  for (int64_t p = 1; p <= count_ && p <= kMaxSetParts; ++p) {
    TFileId partId;
    if (env_.GetFileId(PartPathOf(p), partId) && partId == id) return true;
  }
  return false;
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
      copied = CopyPart(dest, *part, p, partPath, end.Fault);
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

std::vector<std::string> TJoinRun::MembersPresent() const {
  std::vector<std::string> members;
  TSetNames set;
  set.Whole = DestName();
  set.Size = joinedSize_;
  for (int64_t p = 1; p <= count_; ++p) {
    set.Parts.push_back(SetPartName(in_.SelectedName, p));
    // A part on another disk is not there to delete.
    if (env_.EntryExists(PartPathOf(p))) members.push_back(PartPathOf(p));
  }
  const std::string selected = AddBackslash(in_.SourceFolder) + in_.SelectedName;
  for (TMemberKind kind : {TMemberKind::Descriptor, TMemberKind::Batch, TMemberKind::ShellScript,
                           TMemberKind::Sha256, TMemberKind::Crc}) {
    // A descriptor file the join did not read is not the one it used.
    if (kind == TMemberKind::Descriptor && !in_.DescriptorSize) continue;
    const std::string member = FindMember(env_, selected, MemberExtension(kind));
    // The rebuilt file may carry a member's name (install.sh of a set
    // without shell script); it is never part of what is deleted.
    TFileId id;
    if (env_.GetFileId(member, id) && id == writtenId_) continue;
    // Only a file whose content names exactly this set is its: the user's
    // own install.sh or notes in install.crc beside the parts stay.
    const std::optional<TNamedSet> named = ReadMemberFile(env_, member, kind);
    if (named && NamesExactly(*named, kind, set)) members.push_back(member);
  }
  return members;
}

std::vector<std::string> TJoinRun::DeleteSet() const {
  std::vector<std::string> stay;
  for (const std::string& member : MembersPresent()) {
    // One that stays (a read-only medium) must not be reported as deleted.
    if (!env_.DeleteEntry(member)) stay.push_back(member);
  }
  return stay;
}

bool TJoinRun::ExtensionUsable() const {
  if (extension_.empty() && !in_.DescriptorSize && !shape_.NamedExtension) {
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
  const std::string folder = in_.SameDir ? in_.SourceFolder : in_.DestFolder;
  dest = AddBackslash(folder) + DestName();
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
  if (end.Outcome == TOutcome::Done) end.Fault = CheckWhole(dest, end.Copied);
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
  notDeleted = DeleteSet();
  if (notDeleted.empty()) return "\rDie Teildateien wurden gelöscht.";
  std::string text = "\rDiese Dateien des Teilesatzes konnten nicht gelöscht werden:";
  for (const std::string& member : notDeleted) text += "\r" + member;
  return text;
}

TJoinResult TJoinRun::Run() {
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

}  // namespace

TJoinResult RunJoin(const TJoinInput& input, TEnv& env, TInteraction& ui) {
  // Parts lost or damaged are rebuilt first where recovery data lie beside them.
  TJoinRepair repair(input, env, ui);
  if (!repair.Prepare()) return {TOutcome::Refused, TField::None, {}, {}};
  TJoinResult result = TJoinRun(repair.Input(), repair.Env(), ui, repair.Note()).Run();
  repair.Finish(result);
  return result;
}

}  // namespace kardomel
