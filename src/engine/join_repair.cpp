// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_repair.h"

#include <algorithm>

#include "engine/recovery/par2_repair.h"
#include "engine/selection.h"
#include "support/path_names.h"

namespace kardomel {

// The real environment, but a rebuilt part answers for the part whose
// name it stands in for: opening, size, identity, listing. Deleting the
// part deletes the original where there is one.
class TJoinRepair::TRebuiltPartsEnv : public TEnvWrapper {
 public:
  // This holds only a reference to TJoinRepair's map. view_ is declared after rebuilt_, so it is
  // destroyed before the map it reads.
  TRebuiltPartsEnv(TEnv* target, const std::map<std::string, std::string>& rebuilt)
      : TEnvWrapper(target), rebuilt_(rebuilt) {}

  std::unique_ptr<TStream64> Open(const std::string& path, TOpenMode mode) override {
    // Only reads are redirected. A write to a part's path still goes to the real part, which the
    // join leaves as it is.
    return Target()->Open(mode == TOpenMode::Read ? Map(path) : path, mode);
  }
  bool EntryExists(const std::string& path) override { return Target()->EntryExists(Map(path)); }
  bool IsRegularFile(const std::string& path) override {
    return Target()->IsRegularFile(Map(path));
  }
  int64_t EntrySize(const std::string& path) override { return Target()->EntrySize(Map(path)); }
  bool GetFileId(const std::string& path, TFileId& id) override {
    return Target()->GetFileId(Map(path), id);
  }
  bool GetFileStamp(const std::string& path, TFileStamp& stamp) override {
    return Target()->GetFileStamp(Map(path), stamp);
  }
  bool GetPermissions(const std::string& path, uint32_t& permissions) override {
    return Target()->GetPermissions(Map(path), permissions);
  }
  TEntryKind EntryKind(const std::string& path) override { return Target()->EntryKind(Map(path)); }
  std::vector<std::string> ListFolder(const std::string& folder) override {
    // A rebuilt part that is missing on disk is added to the listing, so that counting by listing
    // sees it. A name already listed is not added twice.
    std::vector<std::string> names = Target()->ListFolder(folder);
    for (const auto& [part, temp] : rebuilt_)
      if (ExtractFilePath(part) == AddBackslash(folder) &&
          std::find(names.begin(), names.end(), ExtractFileName(part)) == names.end())
        names.push_back(ExtractFileName(part));
    return names;
  }
  bool DeleteEntry(const std::string& path) override {
    // For a rebuilt part, a missing original counts as deleted, and an existing one is deleted.
    // The temporary file stays until the destructor.
    if (!rebuilt_.count(path)) return Target()->DeleteEntry(path);
    return !Target()->EntryExists(path) || Target()->DeleteEntry(path);
  }

 private:
  std::string Map(const std::string& path) const {
    auto it = rebuilt_.find(path);
    return it == rebuilt_.end() ? path : it->second;
  }
  const std::map<std::string, std::string>& rebuilt_;
};

// in_ is the caller's input. input_ is a copy that Prepare may recount.
TJoinRepair::TJoinRepair(const TJoinInput& input, TEnv& env, TInteraction& ui)
    : in_(input), input_(input), env_(env), ui_(ui) {}

TJoinRepair::~TJoinRepair() {
  // Every temporary rebuilt part is removed, and failures to delete are ignored.
  for (const auto& [part, temp] : rebuilt_) env_.DeleteEntry(temp);
}

bool TJoinRepair::Prepare() {
  const std::string selected = AddBackslash(in_.SourceFolder) + in_.SelectedName;
  // Without recovery files beside the set, the join runs unchanged and no check is made.
  if (!HasRecoveryFiles(env_, selected)) return true;
  // Checking reads every part.
  TBusyScope busy(ui_);
  state_ = CheckRecoveryOf(env_, selected);
  // Unreadable recovery data leave the join as it would be without them.
  if (!state_ || !state_->Set || state_->Intact()) return true;
  if (!state_->Repairable()) {
    // The busy state ends before the refusal dialog is shown.
    busy.Leave();
    ui_.ShowMessageDialog(
        "Teildateien fehlen.",
        NotRepairableText(*state_) + "\rEs wurde nichts zusammengesetzt und nichts gelöscht.",
        TMsgKind::Warning, mbOK);
    return false;
  }
  for (const TPar2Rebuilt& part : RebuildPar2Files(env_, *state_->Set, state_->Check)) {
    // The key is the part's real path, so that Map answers it with the temporary file. The note
    // tells whether the part was missing or damaged.
    rebuilt_[state_->Set->PathOf(part.File)] = part.TempPath;
    const std::string& name = state_->Set->Files[part.File].File.Name;
    notes_.push_back(state_->Check.Files[part.File].State == TPar2FileState::Missing
                         ? "Teildatei " + name +
                               " fehlte und wurde aus den Wiederherstellungsdaten "
                               "wiederhergestellt."
                         : "Teildatei " + name +
                               " war beschädigt und wurde aus den Wiederherstellungsdaten "
                               "wiederhergestellt.");
  }
  // The notes are sorted, so their order does not depend on the order of rebuilding.
  std::sort(notes_.begin(), notes_.end());
  // Counting stopped at the first part missing before it was rebuilt.
  if (!in_.DescriptorSize && !rebuilt_.empty()) {
    // The parts are counted through Env(), so that parts rebuilt from missing ones are found by
    // EntryExists and ListFolder. A descriptor's count needs no recounting.
    const TPartCount parts = CountParts(Env(), AddBackslash(in_.SourceFolder) + in_.SelectedName);
    input_.PartCount = parts.Count;
    input_.TotalSize = parts.Total;
  }
  return true;
}

TEnv& TJoinRepair::Env() {
  // The view is created once, on first use after Prepare has filled the map. Before that, and when
  // nothing was rebuilt, this is the real environment.
  if (rebuilt_.empty()) return env_;
  if (!view_) view_ = std::make_unique<TRebuiltPartsEnv>(&env_, rebuilt_);
  return *view_;
}

std::string TJoinRepair::Note() const {
  std::string text;
  // Each note begins with "\r", so the text can be appended directly to the closing message.
  for (const std::string& note : notes_) text += "\r" + note;
  return text;
}

void TJoinRepair::Finish(TJoinResult& result) {
  // This acts only after a completed join that was asked to delete the parts, and only for a set
  // whose recovery data were read.
  if (!state_ || !state_->Set || result.Outcome != TOutcome::Done || !in_.DeleteParts) return;
  // Only when the join deleted the parts: the recovery data protect them.
  for (size_t f = 0; f < state_->Set->Files.size(); ++f)
    if (env_.EntryExists(state_->Set->PathOf(f))) return;
  for (const std::string& file : state_->Set->Par2Files)
    if (!env_.DeleteEntry(file)) result.NotDeleted.push_back(file);
}

}  // namespace kardomel
