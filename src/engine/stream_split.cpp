// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/stream_split.h"

#include <memory>
#include <vector>

#include "engine/checksum.h"
#include "engine/checksum_files.h"
#include "engine/earlier_set.h"
#include "engine/rejoin_script.h"
#include "engine/shell_script.h"
#include "engine/split_set.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// One split of a stream, made and run once. The constructor fixes the names, Run checks the size
// and the earlier set, WriteParts cuts the parts, MakeWayForSet clears what the earlier set
// leaves, and WriteSmallFiles adds the rest. Files_ lists every file as it is made, so
// RemoveWritten can take all of them away when the run stops or fails.
class TStreamSplitRun {
 public:
  TStreamSplitRun(const TSplitInput& input, TEnv& env, TInteraction& ui)
      : in_(input), env_(env), ui_(ui), observer_(ui, progress_) {
    // The parts take their names from BasePath, the folder joined with the source's file name, by
    // replacing its extension.
    const std::string folder = in_.SameDir ? ExtractFilePath(in_.SourcePath) : in_.DestFolder;
    name_ = ExtractFileName(in_.SourcePath);
    basePath_ = AddBackslash(folder) + name_;
  }

  TSplitResult Run(TStream64& source);

 private:
  // Touches no file. At the empty-stream refusal nothing has been written, because no part is
  // opened before a read gets bytes.
  TSplitResult Refused(const std::string& instruction, const std::string& content) {
    ui_.ShowMessageDialog(instruction, content, TMsgKind::Warning, mbOK);
    TSplitResult result;
    result.Outcome = TOutcome::Refused;
    return result;
  }
  // Cuts Source into parts; throws on a fault, ECancelled when stopped.
  void WriteParts(TStream64& source);
  void EndPart();
  // The checksum files, scripts and, last, the descriptor file.
  void WriteSmallFiles();
  // The path is recorded only after WriteStringToFile returns.
  void Write(const std::string& path, const std::string& bytes) {
    WriteStringToFile(env_, path, bytes);
    files_.push_back(path);
  }
  // Resetting part_ first closes an open part before its entry is deleted.
  void RemoveWritten() {
    part_.reset();
    for (const std::string& file : files_) env_.DeleteEntry(file);
  }

  const TSplitInput& in_;
  TEnv& env_;
  TInteraction& ui_;
  TProgress progress_;
  TPartProgress observer_;
  std::string name_;
  std::string basePath_;
  std::unique_ptr<TStream64> part_;
  int64_t inPart_ = 0;
  // Total_ becomes the size in the descriptor file and the .crc file.
  int64_t total_ = 0;  // the stream's bytes so far; the progress knows no total
  std::vector<std::string> partNames_;
  // Holds one digest per finished part, pushed by EndPart, in the same order as partNames_.
  std::vector<std::string> partHex_;
  std::vector<std::string> files_;  // every file written, parts first
  TSha256 partSha_, wholeSha_;
  TCrc32 wholeCrc_;
};

// The next part is opened only when the next read brings bytes.
void TStreamSplitRun::EndPart() {
  part_.reset();
  inPart_ = 0;
  partHex_.push_back(partSha_.HexDigest());
}

void TStreamSplitRun::WriteParts(TStream64& source) {
  std::vector<char> buffer(kCopyBufferSize);
  for (;;) {
    // A read never crosses a part's end. For example, with PartSize 600000 and 524288 bytes
    // already in the part, room is 75712, so want is 75712 and the part ends at exactly 600000
    // bytes.
    const int64_t room = in_.PartSize - inPart_;
    const uint32_t want = room < kCopyBufferSize ? static_cast<uint32_t>(room) : kCopyBufferSize;
    const uint32_t got = source.Read(buffer.data(), want);
    if (got == 0) break;
    // Opening only after bytes arrive means a stream that ends exactly on a part boundary leaves
    // no empty last part.
    if (!part_) {
      const int32_t k = static_cast<int32_t>(partNames_.size()) + 1;
      // Part 1000 is refused. The catch in Run then removes every part written so far.
      if (k > kMaxSetParts)
        throw EKardomel("Maximale Teilanzahl überschritten.\rDie Standardeingabe ergäbe mehr als " +
                        std::to_string(kMaxSetParts) +
                        " Teile; bitte geben Sie eine größere Teilgröße an.");
      const std::string path = PartPath(basePath_, k);
      part_ = env_.Open(path, TOpenMode::Write);
      // The path is recorded right after the open, so a failed write also removes this part.
      files_.push_back(path);
      partNames_.push_back(ExtractFileName(path));
      observer_.BeginPart(k, in_.PartSize);
    }
    part_->WriteBuffer(buffer.data(), got);
    for (TDigest* digest : std::initializer_list<TDigest*>{&partSha_, &wholeSha_, &wholeCrc_})
      digest->Update(buffer.data(), got);
    inPart_ += got;
    total_ += got;
    observer_.Copied(inPart_);
    if (inPart_ == in_.PartSize) EndPart();
  }
  // Closes a last part that is shorter than PartSize.
  if (part_) EndPart();
}

void TStreamSplitRun::WriteSmallFiles() {
  const int64_t size = total_;
  if (in_.Members.Checksums) {
    std::vector<TChecksumLine> lines;
    for (size_t i = 0; i < partNames_.size(); ++i) lines.push_back({partHex_[i], partNames_[i]});
    lines.push_back({wholeSha_.HexDigest(), name_});
    Write(ChangeFileExt(basePath_, ".sha256"), FormatSha256File(lines));
    TCrcFile crc;
    crc.FileName = name_;
    crc.Size = size;
    crc.Crc = wholeCrc_.Value();
    Write(ChangeFileExt(basePath_, ".crc"), FormatCrcFile(crc));
  }
  if (in_.Members.ShellScript)
    Write(ChangeFileExt(basePath_, ".sh"),
          ShellScriptText(
              partNames_, name_,
              in_.Members.Checksums ? ExtractFileName(ChangeFileExt(basePath_, ".sha256")) : ""));
  // The .bat is written only when the file name and every part name pass IsScriptSafeName.
  // Otherwise it is left out without a message.
  bool safe = IsScriptSafeName(name_);
  for (const std::string& part : partNames_) safe = safe && IsScriptSafeName(part);
  if (in_.Members.Batch && safe) {
    WriteRejoinScript(env_, basePath_, in_.Members.WebAddress, CopyLines(partNames_, name_));
    files_.push_back(ChangeFileExt(basePath_, ".bat"));
  }
  // Written last, so it names the final count and size. It follows WriteRejoinScript, whose file
  // is recorded here by its derived name.
  if (in_.Members.Descriptor) {
    WriteDescriptor(env_, basePath_, ExtractFileExt(name_), static_cast<int32_t>(partNames_.size()),
                    size);
    files_.push_back(ChangeFileExt(basePath_, ".KDM"));
  }
}

TSplitResult TStreamSplitRun::Run(TStream64& source) {
  if (in_.PartSize < 1)
    return Refused("Eingabe erwartet.", "Die Größe der Zieldateien muss angegeben werden.");
  TSplitResult result;
  // As the split of a file: an earlier set's parts are written over, any
  // other file only after a Yes, asked before a byte is read.
  if (!MayWriteSetAt(env_, ui_, in_, basePath_)) {
    result.Outcome = TOutcome::Cancelled;
    return result;
  }
  try {
    TBusyScope busy(ui_);
    WriteParts(source);
    if (partNames_.empty()) return Refused("Nichts zu teilen.", "Die Standardeingabe war leer.");
    // Now that the count is known, the earlier set's higher parts and the
    // members this split does not write go.
    if (!MakeWayForSet(env_, ui_, in_, basePath_, static_cast<int32_t>(partNames_.size()))) {
      RemoveWritten();
      result.Outcome = TOutcome::Cancelled;
      return result;
    }
    WriteSmallFiles();
  } catch (const ECancelled&) {
    RemoveWritten();
    result.Outcome = TOutcome::Cancelled;
    result.Closing = {"Teilen abgebrochen.",
                      "Die bisher geschriebenen Teile wurden entfernt: die Standardeingabe "
                      "lässt sich nicht noch einmal lesen.",
                      TMsgKind::Warning};
    if (in_.ShowClosing) ShowNotice(ui_, result.Closing);
    return result;
  } catch (...) {
    RemoveWritten();
    throw;
  }
  result.BasePath = basePath_;
  result.PartsWritten = static_cast<int32_t>(partNames_.size());
  result.Files = files_;
  // The "\r" characters break the closing message into lines.
  result.Closing = {"Datei wurde geteilt.",
                    name_ + " (" + std::to_string(total_) + " Bytes) wurde im Ordner\r" +
                        ExtractFilePath(basePath_) + "\rin " + std::to_string(partNames_.size()) +
                        " Teile geteilt.",
                    TMsgKind::Information};
  if (in_.ShowClosing) ShowNotice(ui_, result.Closing);
  return result;
}

}  // namespace

// A fresh run object for each call keeps digests, counts and the list of files from carrying over
// between splits.
TSplitResult RunStreamSplit(const TSplitInput& input, TStream64& source, TEnv& env,
                            TInteraction& ui) {
  return TStreamSplitRun(input, env, ui).Run(source);
}

}  // namespace kardomel
