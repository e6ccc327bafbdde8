// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/earlier_set.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/set_members.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// The member kinds FindEarlierSet looks for, in this order. Each kind's file is the base path with
// MemberExtension(kind) as its extension. Parts are not among them: HigherParts finds those by
// listing the folder.
constexpr TMemberKind kKinds[] = {TMemberKind::Descriptor, TMemberKind::Batch,
                                  TMemberKind::ShellScript, TMemberKind::Sha256, TMemberKind::Crc};

// Whether this split writes a member of Kind. Sha256 and Crc both follow the one Checksums flag,
// so asking for checksums means both files.
bool Writes(const TSplitInput& input, TMemberKind kind) {
  switch (kind) {
    case TMemberKind::Descriptor:
      return input.Members.Descriptor;
    case TMemberKind::Batch:
      return input.Members.Batch;
    case TMemberKind::ShellScript:
      return input.Members.ShellScript;
    case TMemberKind::Sha256:
    case TMemberKind::Crc:
      return input.Members.Checksums;
  }
  return false;
}

// The member files at BasePath that belong to a set of its name, and the
// highest part number any of them names.
struct TEarlierSet {
  // Holds only the kinds whose file names at least one part of the stem.
  std::map<TMemberKind, std::string> Members;
  // Stays 0 when no member names a part. In that case MakeWayForSet deletes none of the higher
  // parts.
  int32_t Highest = 0;
};

// A file counts as the earlier set's only when ReadMemberFile reads it as a named set and that set
// names a part of the stem, meaning the file name of BasePath without its extension. Any other
// file is left for UsersFilesInTheWay to treat as the user's.
TEarlierSet FindEarlierSet(TEnv& env, const std::string& basePath) {
  TEarlierSet earlier;
  const std::string stem = ChangeFileExt(ExtractFileName(basePath), "");
  for (TMemberKind kind : kKinds) {
    const std::string path = ChangeFileExt(basePath, MemberExtension(kind));
    if (!env.EntryExists(path)) continue;
    const std::optional<TNamedSet> named = ReadMemberFile(env, path, kind);
    // An unreadable file yields -1, so the single test below drops it along with a set that names
    // no part of this stem.
    const int32_t highest = named ? HighestPartOfStem(*named, stem) : -1;
    if (highest < 0) continue;
    earlier.Members[kind] = path;
    earlier.Highest = std::max(earlier.Highest, highest);
  }
  return earlier;
}

// The files besides parts, descriptor and rejoin script that the split
// writes and that are there but no earlier set's.
std::vector<std::string> UsersFilesInTheWay(TEnv& env, const TSplitInput& input,
                                            const std::string& basePath) {
  const TEarlierSet earlier = FindEarlierSet(env, basePath);
  std::vector<std::string> files;
  // Descriptor and batch file are not in this list, so they are written over without asking.
  for (TMemberKind kind : {TMemberKind::ShellScript, TMemberKind::Sha256, TMemberKind::Crc}) {
    const std::string path = ChangeFileExt(basePath, MemberExtension(kind));
    // A file is in the way only when this split writes its kind, the file exists, and no earlier
    // set of this name claims it.
    if (Writes(input, kind) && env.EntryExists(path) && !earlier.Members.count(kind))
      files.push_back(path);
  }
  return files;
}

// Parts of the set of BasePath numbered above Count, in number order.
std::vector<std::pair<int32_t, std::string>> HigherParts(TEnv& env, const std::string& basePath,
                                                         int32_t count) {
  const std::string folder = ExtractFilePath(basePath);
  const std::string stem = ChangeFileExt(ExtractFileName(basePath), "");
  std::vector<std::pair<int32_t, std::string>> parts;
  for (const std::string& name : env.ListFolder(folder)) {
    if (const int32_t p = PartNumberOf(name, stem); p > count) parts.emplace_back(p, folder + name);
  }
  // Pairs sort by number first, so parts 3, 10 and 12 come out in that order and not in name
  // order.
  std::sort(parts.begin(), parts.end());
  return parts;
}

// Each name is preceded by "\r", so every leftover starts a line of its own in the message.
void WarnLeftovers(TInteraction& ui, const std::string& folder,
                   const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += "\r" + name;
  ui.ShowMessageDialog("Dateien einer früheren Teilung.",
                       "Im Ordner " + folder +
                           " liegen Dateien, die nicht zum neuen Teilesatz gehören, vermutlich "
                           "von einer früheren Teilung einer Datei gleichen Namens:" +
                           list +
                           "\rSie wurden nicht gelöscht. Bitte löschen Sie sie selbst: ein "
                           "Zusammensetzen ohne KDM-Datei nähme die Teildateien als weitere "
                           "Teile mit.",
                       TMsgKind::Warning, mbOK);
}

// The source itself may carry a name of the set (splitting film.004 or
// film.sha256): it is never deleted.
bool IsSource(TEnv& env, const TSplitInput& input, const std::string& path) {
  // A path matches when it is the source path itself, or when both ids can be read and are equal.
  // The second case catches a link or a second name of the source.
  TFileId id, sourceId;
  return path == input.SourcePath ||
         (env.GetFileId(path, id) && env.GetFileId(input.SourcePath, sourceId) && id == sourceId);
}

}  // namespace

// Stops at the first file the user keeps, so the files after it are never asked about.
bool MayWriteSetAt(TEnv& env, TInteraction& ui, const TSplitInput& input,
                   const std::string& basePath) {
  for (const std::string& path : UsersFilesInTheWay(env, input, basePath)) {
    if (ui.AskOverwrite(path) != mrOverwrite) return false;
  }
  return true;
}

bool MakeWayForSet(TEnv& env, TInteraction& ui, const TSplitInput& input,
                   const std::string& basePath, int32_t count) {
  // The questions come before any deletion, so a refusal leaves the folder as it was.
  if (!MayWriteSetAt(env, ui, input, basePath)) {
    ui.ShowMessageDialog("Hinweis.", "Die Datei " + input.SourcePath + " wurde nicht geteilt.",
                         TMsgKind::Information, mbOK);
    return false;
  }
  // Looked up again after the questions rather than passed from MayWriteSetAt.
  const TEarlierSet earlier = FindEarlierSet(env, basePath);
  std::vector<std::string> stay;
  for (const auto& [kind, path] : earlier.Members) {
    // A kind this split writes is overwritten anyway, so only the other kinds are deleted.
    if (Writes(input, kind) || IsSource(env, input, path)) continue;
    if (!env.DeleteEntry(path)) stay.push_back(ExtractFileName(path));
  }
  for (const auto& [p, path] : HigherParts(env, basePath, count)) {
    if (IsSource(env, input, path)) continue;
    // Only a part the earlier set names is surely its; any other stays.
    const bool named = p <= earlier.Highest && !env.IsFolder(path);
    if (!named || !env.DeleteEntry(path)) stay.push_back(ExtractFileName(path));
  }
  if (!stay.empty()) WarnLeftovers(ui, ExtractFilePath(basePath), stay);
  return true;
}

}  // namespace kardomel
