// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_members.h"

#include <optional>

#include "engine/set_check.h"
#include "engine/set_members.h"
#include "engine/split_set.h"
#include "support/part_number.h"
#include "support/path_names.h"
#include "support/text_fields.h"

namespace kardomel {

std::string JoinPartPath(const TJoinedSet& set, int64_t p) {
  return AddBackslash(set.Folder) +
         ChangeFileExt(set.SelectedName, "." + FormatPartNumber(static_cast<int32_t>(p)));
}

bool IsMemberOfSet(TEnv& env, const TJoinedSet& set, const std::string& path) {
  TFileId folder, sourceFolder;
  bool sameFolder =
      ExtractFilePath(path) == AddBackslash(set.Folder) ||
      (env.GetFileId(ExtractFilePath(path), folder) &&
       env.GetFileId(AddBackslash(set.Folder), sourceFolder) && folder == sourceFolder);
  if (sameFolder &&
      ChangeFileExt(ExtractFileName(path), "") == ChangeFileExt(set.SelectedName, "")) {
    std::string ext = ExtractFileExt(path);
    if (SameTextAscii(ext, ".KDM") || SameTextAscii(ext, ".bat")) return true;
    // The shell script and the checksum files are not guarded here: a file
    // named like them (install.sh) is rebuilt under its name, after the
    // overwrite question when that name is taken, and never deleted as a
    // member (MembersPresent).
    for (int64_t p = 1; p <= set.Count && p <= kMaxFourDigitPart; ++p) {
      if (ext == "." + FormatPartNumber(static_cast<int32_t>(p))) return true;
    }
  }
  // The same file under another name (a link to a part).
  TFileId id;
  if (!env.GetFileId(path, id)) return false;
  for (int64_t p = 1; p <= set.Count && p <= kMaxSetParts; ++p) {
    TFileId partId;
    if (env.GetFileId(JoinPartPath(set, p), partId) && partId == id) return true;
  }
  return false;
}

std::vector<std::string> MembersPresent(TEnv& env, const TJoinedSet& set,
                                        const std::string& wholeName, int64_t wholeSize,
                                        const TFileId& written) {
  std::vector<std::string> members;
  TSetNames names;
  names.Whole = wholeName;
  names.Size = wholeSize;
  for (int64_t p = 1; p <= set.Count; ++p) {
    names.Parts.push_back(SetPartName(set.SelectedName, p));
    // A part on another disk is not there to delete.
    if (env.EntryExists(JoinPartPath(set, p))) members.push_back(JoinPartPath(set, p));
  }
  const std::string selected = AddBackslash(set.Folder) + set.SelectedName;
  for (TMemberKind kind : {TMemberKind::Descriptor, TMemberKind::Batch, TMemberKind::ShellScript,
                           TMemberKind::Sha256, TMemberKind::Crc}) {
    // A descriptor file the join did not read is not the one it used.
    if (kind == TMemberKind::Descriptor && !set.DescriptorRead) continue;
    const std::string member = FindMember(env, selected, MemberExtension(kind));
    // The rebuilt file may carry a member's name (install.sh of a set
    // without shell script); it is never part of what is deleted.
    TFileId id;
    if (env.GetFileId(member, id) && id == written) continue;
    // Only a file whose content names exactly this set is its: the user's
    // own install.sh or notes in install.crc beside the parts stay.
    const std::optional<TNamedSet> named = ReadMemberFile(env, member, kind);
    if (named && NamesExactly(*named, kind, names)) members.push_back(member);
  }
  return members;
}

std::vector<std::string> DeleteMembers(TEnv& env, const std::vector<std::string>& members) {
  std::vector<std::string> stay;
  for (const std::string& member : members) {
    // One that stays (a read-only medium) must not be reported as deleted.
    if (!env.DeleteEntry(member)) stay.push_back(member);
  }
  return stay;
}

}  // namespace kardomel
