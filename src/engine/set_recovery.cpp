// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/set_recovery.h"

#include <algorithm>

#include "engine/recovery/par2_repair.h"
#include "support/path_names.h"
#include "support/text_fields.h"

namespace kardomel {

// Scans Files linearly, so the names come out in the name order that CheckRecoveryOf sorted Files
// into.
std::vector<std::string> TRecoveryState::NamesIn(TPar2FileState state) const {
  std::vector<std::string> names;
  for (const auto& [name, fileState] : Files)
    if (fileState == state) names.push_back(name);
  return names;
}

// Drops the member's own extension, applies Par2Stem to the rest, then appends .par2 and puts back
// the member's folder.
std::string RecoveryIndexOf(const std::string& memberPath) {
  return ExtractFilePath(memberPath) + Par2Stem(ChangeFileExt(ExtractFileName(memberPath), "")) +
         ".par2";
}

bool HasRecoveryFiles(TEnv& env, const std::string& memberPath) {
  const std::string index = RecoveryIndexOf(memberPath);
  const std::string folder = ExtractFilePath(index);
  const std::string stem = Par2Stem(index);
  // An empty folder means the current one, so "." is listed instead.
  const std::vector<std::string> names = env.ListFolder(folder.empty() ? "." : folder);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    // The extension is compared without regard to ASCII letter case, but the stem must match
    // exactly.
    return SameTextAscii(ExtractFileExt(name), ".par2") && Par2Stem(name) == stem;
  });
}

std::optional<TRecoveryState> CheckRecoveryOf(TEnv& env, const std::string& memberPath) {
  // Having no recovery files gives nullopt. Recovery files that cannot be read still give a state,
  // but one without Set.
  if (!HasRecoveryFiles(env, memberPath)) return std::nullopt;
  TRecoveryState state;
  state.Set = ReadPar2Set(env, RecoveryIndexOf(memberPath));
  // With Set empty, Intact and Repairable are both false, and NotRepairableText reports the data
  // as unreadable.
  if (!state.Set) return state;
  state.Check = CheckPar2Set(env, *state.Set);
  // Check.Files is read by the same index as Set->Files, so each name is paired with the state at
  // its own position.
  for (size_t f = 0; f < state.Set->Files.size(); ++f)
    state.Files.push_back({state.Set->Files[f].File.Name, state.Check.Files[f].State});
  // The pairs sort by name first, which puts Files and every NamesIn result in name order.
  std::sort(state.Files.begin(), state.Files.end());
  return state;
}

std::string NotRepairableText(const TRecoveryState& state) {
  if (!state.Set) return "Die Wiederherstellungsdaten sind unlesbar oder unvollständig.";
  std::string text;
  for (const std::string& name : state.NamesIn(TPar2FileState::Missing))
    text += "Teildatei " + name + " fehlt.\r";
  for (const std::string& name : state.NamesIn(TPar2FileState::Damaged))
    text += "Teildatei " + name + " ist beschädigt.\r";
  const uint64_t missing = state.Check.MissingSlices;
  const uint64_t present = state.Check.RecoverySlices;
  return text + "Es fehlen " + std::to_string(missing) + " Blöcke, die Wiederherstellungsdaten " +
         "enthalten " + std::to_string(present) + " Wiederherstellungsblöcke; " +
         std::to_string(missing - std::min(missing, present)) + " weitere wären nötig.";
}

std::vector<std::string> RepairSetInPlace(TEnv& env, const TRecoveryState& state) {
  // Dereferences Set, so the state must be one with a readable set, as a repairable one is.
  const std::vector<TPar2Rebuilt> rebuilt = RebuildPar2Files(env, *state.Set, state.Check);
  std::vector<std::string> restored;
  for (size_t i = 0; i < rebuilt.size(); ++i) {
    try {
      // Each rebuilt temporary file is renamed over the file's final path, with the overwrite flag
      // set.
      env.RenameEntry(rebuilt[i].TempPath, state.Set->PathOf(rebuilt[i].File), true);
    } catch (...) {
      // On a failed rename, the temporary files from this one on are deleted before the error is
      // rethrown. Files already renamed stay in place.
      for (size_t j = i; j < rebuilt.size(); ++j) env.DeleteEntry(rebuilt[j].TempPath);
      throw;
    }
    restored.push_back(state.Set->Files[rebuilt[i].File].File.Name);
  }
  // Sorted so that the names restored come back in name order, whatever order RebuildPar2Files
  // produced them in.
  std::sort(restored.begin(), restored.end());
  return restored;
}

}  // namespace kardomel
