// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/checksum_copy.h"
#include "engine/checksum_files.h"
#include "engine/earlier_set.h"
#include "engine/media.h"
#include "engine/part_size.h"
#include "engine/shell_script.h"
#include "engine/split_leftovers.h"
#include "engine/split_recovery.h"
#include "engine/split_refusals.h"
#include "engine/split_set.h"
#include "support/part_number.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// The splitting of one source, with the values that change while it runs.
class TSplitRun {
 public:
  TSplitRun(const TSplitInput& input, TEnv& env, TInteraction& ui)
      : in_(input), env_(env), ui_(ui), progressObserver_(ui, progress_) {}

  TSplitResult Run();
  // The end of a run the user stopped during a copy, or gave up in the
  // space question after some parts: WritePart has removed the part it had
  // begun; the parts before it are whole copies of the source's start and
  // stay, and the closing text names them. The descriptor goes: it names
  // parts that will never come.
  TSplitResult Stopped();
  // Cleans up after a failure as Stopped does, but keeps the descriptor of
  // a set whose parts are all whole (a checksum file or script failed).
  // Returns what the error's message has to add about the files left;
  // empty when nothing was written.
  std::string Failed();

 private:
  // The member of the set at BasePath that would be written over the source,
  // counting parts from FirstPart on; empty when there is none.
  std::string MemberOverSource(const std::string& basePath, int32_t firstPart) const;
  // Writes the descriptor and the parts of the Size bytes the source holds.
  // A result when the run ended before the last part (a question given up),
  // nullopt when every part is written.
  std::optional<TSplitResult> WriteParts(TBusyScope& busy, int64_t size);
  // Writes the small files after the parts and says how the split went.
  TSplitResult Finished();
  void WritePart(const std::string& partPath, int64_t size);
  // True when the source is no longer the file the split began to read:
  // other size or change times, or another file under its name.
  bool SourceChanged() const;
  // Removes the descriptor this run wrote, where it still lies; a full
  // removable medium may have put another disk under its name meanwhile.
  void RemoveIncompleteDescriptor();
  // The closing text of a split that ended early: the begun part, the
  // whole parts, the descriptor.
  std::string LeftoversText() const;
  void WriteScript();
  // Copies one part, through the checksums when they are asked for.
  int64_t CopyPart(TStream64& part, int64_t size);
  void WriteChecksumFiles();
  void WriteShellScript();
  // The result of a split that ended after K parts.
  TSplitResult Result(TOutcome outcome, int32_t k) const;

  const TSplitInput& in_;
  TEnv& env_;
  TInteraction& ui_;
  TProgress progress_;
  TPartProgress progressObserver_;
  std::unique_ptr<TStream64> source_;
  TFileId sourceId_;
  std::optional<TFileStamp> sourceStamp_;  // as the split began to read it
  std::string basePath_;
  int32_t count_ = 0;
  std::vector<std::string> partNames_;
  std::string descriptorPath_;  // once written, until removed
  TFileId descriptorId_;
  std::string descriptorRemoved_;  // the descriptor of an incomplete set, removed
  std::string descriptorLeft_;     // ... or left because it could not be removed
  std::string begunPart_;          // a part whose copy failed or was stopped
  bool begunPartLeft_ = false;     // ... and that could not be removed
  TProtectedFiles written_;
  std::vector<std::string> partHex_;
  TSha256 wholeSha_;
  TCrc32 wholeCrc_;
  std::unique_ptr<TSplitRecovery> recovery_;  // when recovery data are asked for
  // What the result lists: the parts as written, the rejoin script, and
  // the .sha256, .crc and .sh files, once written.
  std::vector<std::string> partPaths_;
  std::string scriptPath_;
  std::vector<std::string> extraFiles_;
};

std::string TSplitRun::MemberOverSource(const std::string& basePath, int32_t firstPart) const {
  std::vector<std::string> members;
  for (int32_t k = firstPart; k <= count_; ++k) members.push_back(PartPath(basePath, k));
  if (in_.Members.Descriptor && firstPart == 1) members.push_back(ChangeFileExt(basePath, ".KDM"));
  if (in_.Members.Batch) members.push_back(ChangeFileExt(basePath, ".bat"));
  if (in_.Members.Checksums) {
    members.push_back(ChangeFileExt(basePath, ".sha256"));
    members.push_back(ChangeFileExt(basePath, ".crc"));
  }
  if (in_.Members.ShellScript) members.push_back(ChangeFileExt(basePath, ".sh"));
  if (in_.Members.RecoveryPercent > 0) members.push_back(ChangeFileExt(basePath, ".par2"));
  for (const std::string& member : members) {
    TFileId id;
    if (member == in_.SourcePath || (env_.GetFileId(member, id) && id == sourceId_)) return member;
  }
  return {};
}

void TSplitRun::WritePart(const std::string& partPath, int64_t size) {
  std::unique_ptr<TStream64> part = env_.Open(partPath, TOpenMode::Write);
  written_.Add(env_, partPath);
  // An incomplete part is worse than none: a later join would take it.
  auto removeBegun = [&] {
    part.reset();
    begunPart_ = partPath;
    begunPartLeft_ = !env_.DeleteEntry(partPath);
  };
  int64_t copied;
  try {
    copied = CopyPart(*part, size);
  } catch (...) {
    removeBegun();
    throw;
  }
  part.reset();
  if (copied != size) {
    removeBegun();
    const std::string count =
        " (" + std::to_string(copied) + " von " + std::to_string(size) + " Bytes).";
    if (SourceChanged())
      throw EKardomel("Die Datei " + in_.SourcePath +
                      " hat sich während des Teilens geändert: sie endet jetzt früher, und die "
                      "Teildatei " +
                      partPath + " wurde nicht vollständig geschrieben" + count);
    throw EKardomel("Die Teildatei " + partPath + " wurde nicht vollständig geschrieben" + count +
                    "\rDer Datenträger ist voll oder die Quelldatei wurde verkürzt.");
  }
  partPaths_.push_back(partPath);
}

bool TSplitRun::SourceChanged() const {
  // Without a first stamp there is nothing to compare, and a source removed
  // meanwhile was read whole through its open stream.
  TFileStamp now;
  return sourceStamp_ && env_.GetFileStamp(in_.SourcePath, now) && !(now == *sourceStamp_);
}

void TSplitRun::RemoveIncompleteDescriptor() {
  if (descriptorPath_.empty()) return;
  TFileId now;
  const bool ours = env_.GetFileId(descriptorPath_, now) && now == descriptorId_;
  if (ours && env_.DeleteEntry(descriptorPath_))
    descriptorRemoved_ = descriptorPath_;
  else
    descriptorLeft_ = descriptorPath_;
  descriptorPath_.clear();
}

std::string TSplitRun::LeftoversText() const {
  std::string text;
  if (!begunPart_.empty())
    text += begunPartLeft_ ? "Die begonnene Teildatei " + begunPart_ +
                                 " ist unvollständig und konnte nicht entfernt werden; bitte "
                                 "löschen Sie sie.\r"
                           : "Die begonnene Teildatei " + begunPart_ + " wurde entfernt.\r";
  text += KeptPartsText(partPaths_);
  if (!descriptorLeft_.empty())
    text += "\rDie KDM-Datei " + descriptorLeft_ + " nennt alle " + std::to_string(count_) +
            " Teile und konnte nicht entfernt werden; bitte löschen Sie sie, bevor Sie die "
            "Teile zusammensetzen.";
  else if (!descriptorRemoved_.empty())
    text += "\rDie KDM-Datei " + descriptorRemoved_ +
            " des unvollständigen Teilesatzes wurde entfernt.";
  else if (partPaths_.size() == static_cast<size_t>(count_))
    text += descriptorPath_.empty() ? "\rAlle Teile des Satzes sind vollständig."
                                    : "\rAlle Teile des Satzes sind vollständig; die KDM-Datei " +
                                          descriptorPath_ + " bleibt erhalten.";
  return text;
}

int64_t TSplitRun::CopyPart(TStream64& part, int64_t size) {
  // Without checksums or recovery data the kernel copies the part on its own.
  if (!in_.Members.Checksums && !recovery_)
    return part.CopyFrom(*source_, size, &progressObserver_);
  TSha256 partSha;
  std::vector<TDigest*> digests;
  if (in_.Members.Checksums) digests = {&partSha, &wholeSha_, &wholeCrc_};
  if (recovery_)
    digests.push_back(&recovery_->PartDigest(static_cast<int32_t>(partPaths_.size()) + 1));
  const int64_t copied = CopyDigesting(part, *source_, size, digests, &progressObserver_);
  if (in_.Members.Checksums) partHex_.push_back(partSha.HexDigest());
  return copied;
}

void TSplitRun::WriteChecksumFiles() {
  const std::string target = ExtractFileName(in_.SourcePath);
  std::vector<TChecksumLine> lines;
  for (size_t i = 0; i < partNames_.size(); ++i) lines.push_back({partHex_[i], partNames_[i]});
  lines.push_back({wholeSha_.HexDigest(), target});
  WriteStringToFile(env_, ChangeFileExt(basePath_, ".sha256"), FormatSha256File(lines));
  extraFiles_.push_back(ChangeFileExt(basePath_, ".sha256"));
  TCrcFile crc;
  crc.FileName = target;
  crc.Size = progress_.TotalSize;
  crc.Crc = wholeCrc_.Value();
  WriteStringToFile(env_, ChangeFileExt(basePath_, ".crc"), FormatCrcFile(crc));
  extraFiles_.push_back(ChangeFileExt(basePath_, ".crc"));
}

void TSplitRun::WriteShellScript() {
  const std::string sums =
      in_.Members.Checksums ? ExtractFileName(ChangeFileExt(basePath_, ".sha256")) : "";
  WriteStringToFile(env_, ChangeFileExt(basePath_, ".sh"),
                    ShellScriptText(partNames_, ExtractFileName(in_.SourcePath), sums));
  extraFiles_.push_back(ChangeFileExt(basePath_, ".sh"));
}

void TSplitRun::WriteScript() {
  std::string target = ExtractFileName(in_.SourcePath);
  bool safe = IsScriptSafeName(target);
  for (const std::string& name : partNames_) safe = safe && IsScriptSafeName(name);
  if (!safe) {
    ui_.ShowMessageDialog("Keine Batch-Datei erzeugt.",
                          "Der Dateiname " + target +
                              " kann in einer Batch-Datei nicht verwendet werden.\r"
                              "Die Teildateien wurden trotzdem geschrieben.",
                          TMsgKind::Warning, mbOK);
    return;
  }
  WriteRejoinScript(env_, basePath_, in_.Members.WebAddress, CopyLines(partNames_, target));
  scriptPath_ = ChangeFileExt(basePath_, ".bat");
}

TSplitResult TSplitRun::Result(TOutcome outcome, int32_t k) const {
  TSplitResult result;
  result.Outcome = outcome;
  result.BasePath = basePath_;
  result.PartsWritten = k;
  result.Files = partPaths_;
  // The order of the mail's last message: script before descriptor.
  for (const std::string* member : {&scriptPath_, &descriptorPath_})
    if (!member->empty()) result.Files.push_back(*member);
  result.Files.insert(result.Files.end(), extraFiles_.begin(), extraFiles_.end());
  return result;
}

TSplitResult TSplitRun::Run() {
  if (std::optional<TSplitResult> refused = RefuseSplitInput(in_, env_, ui_)) return *refused;
  basePath_ =
      in_.SameDir ? in_.SourcePath : AddBackslash(in_.DestFolder) + ExtractFileName(in_.SourcePath);

  TBusyScope busy(ui_);
  source_ = env_.Open(in_.SourcePath, TOpenMode::Read);
  env_.GetFileId(in_.SourcePath, sourceId_);
  // Taken before the size is read, so that a source that grows from here on
  // is noticed at the end instead of being cut at its old size unsaid.
  if (TFileStamp stamp; env_.GetFileStamp(in_.SourcePath, stamp)) sourceStamp_ = stamp;
  written_.Add(env_, in_.SourcePath);

  // The parts are counted from what the source holds now, so that the
  // descriptor file and the report name exactly the parts written, also when
  // the count field was not evaluated for this size.
  const int64_t size = source_->Size();
  const int64_t parts = size == 0 ? 1 : CountFromSize(size, in_.PartSize);
  if (parts > kMaxSetParts) return RefuseTooManyParts(ui_);
  count_ = static_cast<int32_t>(parts);
  if (std::string member = MemberOverSource(basePath_, 1); !member.empty())
    return RefuseOverSource(ui_, member);

  progress_.PartCount = count_;
  progress_.TotalSize = size;
  if (in_.Members.RecoveryPercent > 0 && size > 0)
    recovery_ = std::make_unique<TSplitRecovery>(*source_, ExtractFileName(in_.SourcePath), size,
                                                 in_.PartSize, in_.Members.RecoveryPercent);
  if (std::optional<TSplitResult> ended = WriteParts(busy, size)) return *ended;
  return Finished();
}

std::optional<TSplitResult> TSplitRun::WriteParts(TBusyScope& busy, int64_t remaining) {
  const int64_t partSize = in_.PartSize;
  int32_t k = 0;
  do {
    auto acceptFolder = [&](const std::string& newBase) {
      std::string member = MemberOverSource(newBase, k + 1);
      // The checksum files and the shell script go where the last part
      // goes; before the first part MakeWayForSet asks for the folder.
      if (member.empty()) return k == 0 || MayWriteSetAt(env_, ui_, in_, newBase);
      RefuseOverSource(ui_, member);
      return false;
    };
    if (!EnsurePartSpace(env_, ui_, basePath_, partSize, written_, acceptFolder)) {
      // Giving up before the first part is a cancelled question: nothing
      // was written, nothing is said.
      if (k == 0) return Result(TOutcome::Cancelled, k);
      busy.Leave();
      return Stopped();
    }
    if (k == 0 && !MakeWayForSet(env_, ui_, in_, basePath_, count_))
      return Result(TOutcome::Cancelled, 0);
    if (k == 0 && in_.Members.Descriptor) {
      WriteDescriptor(env_, basePath_, ExtractFileExt(in_.SourcePath), count_, remaining);
      descriptorPath_ = ChangeFileExt(basePath_, ".KDM");
      env_.GetFileId(descriptorPath_, descriptorId_);
      written_.Add(env_, descriptorPath_);
    }
    ++k;
    const int64_t size = remaining < partSize ? remaining : partSize;
    progressObserver_.BeginPart(k, size);
    WritePart(PartPath(basePath_, k), size);
    remaining -= size;
    partNames_.push_back(ChangeFileExt(ExtractFileName(in_.SourcePath), "." + FormatPartNumber(k)));
  } while (remaining > 0);
  return std::nullopt;
}

TSplitResult TSplitRun::Finished() {
  const int32_t k = static_cast<int32_t>(partPaths_.size());
  // Checked before the small files, which describe the bytes read: they
  // are right for the parts whatever the source holds now.
  const bool changed = SourceChanged();
  if (in_.Members.Checksums) WriteChecksumFiles();
  if (recovery_) {
    const std::vector<std::string> files = recovery_->Write(env_, basePath_, partPaths_);
    extraFiles_.insert(extraFiles_.end(), files.begin(), files.end());
  }
  if (in_.Members.ShellScript) WriteShellScript();
  if (in_.Members.Batch) WriteScript();
  source_.reset();
  const std::string folder = ExtractFilePath(basePath_);
  const std::string report = in_.SourcePath + " wurde im Ordner\r" + folder + "\rin " +
                             std::to_string(k) + " Teile geteilt.";
  TSplitResult result = Result(TOutcome::Done, k);
  result.SourceChanged = changed;
  if (changed)
    result.Closing = {"Datei hat sich während des Teilens geändert.",
                      report + "\rDie Datei " + in_.SourcePath +
                          " hat sich während des Teilens geändert: die Teile enthalten, "
                          "was beim Lesen darin stand, womöglich ein Gemisch aus altem und "
                          "neuem Inhalt.\rBitte teilen Sie die Datei erneut, sobald sie "
                          "nicht mehr geändert wird.",
                      TMsgKind::Warning};
  else
    result.Closing = {"Datei wurde geteilt.", report, TMsgKind::Information};
  if (in_.ShowClosing) ShowNotice(ui_, result.Closing);
  return result;
}

TSplitResult TSplitRun::Stopped() {
  source_.reset();
  RemoveIncompleteDescriptor();
  TSplitResult result = Result(TOutcome::Cancelled, static_cast<int32_t>(partPaths_.size()));
  if (!descriptorLeft_.empty()) result.Files.push_back(descriptorLeft_);
  if (in_.TransientFolder) return result;
  result.Closing = {"Teilen abgebrochen.", LeftoversText(), TMsgKind::Warning};
  if (in_.ShowClosing) ShowNotice(ui_, result.Closing);
  return result;
}

std::string TSplitRun::Failed() {
  source_.reset();
  if (partPaths_.size() < static_cast<size_t>(count_)) RemoveIncompleteDescriptor();
  const bool wroteNothing = partPaths_.empty() && begunPart_.empty() &&
                            descriptorRemoved_.empty() && descriptorLeft_.empty();
  if (in_.TransientFolder || wroteNothing) return {};
  return LeftoversText();
}

}  // namespace

TSplitResult RunSplit(const TSplitInput& input, TEnv& env, TInteraction& ui) {
  // Copies of a private file must be no easier to read than the file.
  uint32_t permissions = kPrivatePermissions;
  if (!env.GetPermissions(input.SourcePath, permissions)) permissions = kPrivatePermissions;
  TPermissionsEnv files(&env, permissions);
  TSplitRun run(input, files, ui);
  try {
    return run.Run();
  } catch (const ECancelled&) {
    return run.Stopped();
  } catch (const std::exception& error) {
    const std::string leftovers = run.Failed();
    if (leftovers.empty()) throw;
    throw EKardomel(std::string(error.what()) + "\r" + leftovers);
  }
}

}  // namespace kardomel
