// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/desktop_databases.h"

#include "delivery/desktop/desktop_texts.h"
#include "delivery/desktop/mimeapps_list.h"

namespace kardomel {
namespace {

constexpr const char* kMimeTool = "update-mime-database";
constexpr const char* kDesktopTool = "update-desktop-database";

// What update-mime-database writes beside packages/, and the type's own
// file it writes from our package.
const char* const kMimeDatabaseFiles[] = {
    "XMLnamespaces", "aliases",    "generic-icons", "globs",     "globs2", "icons",
    "magic",         "mime.cache", "subclasses",    "treemagic", "types",  "version",
};

// Runs Tool on Folder where the folder exists; a missing tool is passed over.
bool RunOn(TUserFiles& files, TLauncher& launcher, const char* tool, const std::string& folder) {
  // The outcome of Run is not consulted, so the result is true whether or not the folder exists
  // and whatever the tool did.
  if (files.Exists(folder)) launcher.Run(tool, {folder});
  return true;
}

// The fallback stands unless files.Permissions overwrites it, so a list whose bits cannot be read
// is written with 0644.
uint32_t PermissionsOr(TUserFiles& files, const std::string& path, uint32_t fallback) {
  uint32_t permissions = fallback;
  files.Permissions(path, permissions);
  return permissions;
}

}  // namespace

bool PutDefaultHandler(TUserFiles& files, TIntegrationRecord& record,
                       const std::string& mimeappsList) {
  std::string text;
  // A failed read stops before anything is noted or written. When the read succeeds but the file
  // does not exist, "on" records the list as created by itself.
  if (!files.Read(mimeappsList, text)) return false;
  if (!files.Exists(mimeappsList)) record.CreatedMimeappsList = true;
  // This is the exact line "on" writes; it tells our own default apart from the user's.
  const std::string ours = std::string(kKdmMimeType) + "=" + kDesktopId + ";";
  // earlier is the whole line as written, key included. EarlierDefault keeps it in that form so
  // that "off" can put it back with WithDefaultLine, and only the first user line ever found is
  // kept.
  const std::optional<std::string> earlier = DefaultApplicationLine(text, kKdmMimeType);
  // A repeated "on" finds its own line, not the user's.
  if (earlier && *earlier != ours && !record.EarlierDefault) record.EarlierDefault = *earlier;
  const std::string changed = WithDefaultLine(text, kKdmMimeType, ours);
  // Text that did not change is not written again, so a repeated "on" leaves the file alone.
  return changed == text ||
         files.Write(mimeappsList, changed, PermissionsOr(files, mimeappsList, 0644));
}

bool GiveBackDefaultHandler(TUserFiles& files, const TIntegrationRecord& record,
                            const std::string& mimeappsList) {
  std::string text;
  if (!files.Read(mimeappsList, text)) return false;
  // A list that does not exist holds nothing of ours to take out.
  if (!files.Exists(mimeappsList)) return true;
  const std::string ours = std::string(kKdmMimeType) + "=" + kDesktopId + ";";
  std::string changed;
  // The user's line goes back only while the type's line is still exactly ours. If it changed
  // since, only our id is removed from whatever the line now holds.
  if (record.EarlierDefault && DefaultApplicationLine(text, kKdmMimeType) == ours)
    changed = WithDefaultLine(text, kKdmMimeType, *record.EarlierDefault);
  else
    changed = WithoutDefaultApplication(text, kKdmMimeType, kDesktopId);
  // When only blank lines, comments and headers remain, a list that "on" created is removed rather
  // than left behind.
  if (record.CreatedMimeappsList && !HoldsAnyKey(changed)) return files.Remove(mimeappsList);
  return changed == text ||
         files.Write(mimeappsList, changed, PermissionsOr(files, mimeappsList, 0644));
}

bool BuildMimeDatabase(TUserFiles& files, TIntegrationRecord& record, TLauncher& launcher,
                       const std::string& mimeFolder) {
  // mimeFolder must end in '/', since "mime.cache" is appended directly.
  if (!files.Exists(mimeFolder + "mime.cache")) record.CreatedMimeDatabase = true;
  return RunOn(files, launcher, kMimeTool, mimeFolder);
}

bool GiveBackMimeDatabase(TUserFiles& files, const TIntegrationRecord& record, TLauncher& launcher,
                          const std::string& mimeFolder, bool changed) {
  if (!changed) return true;
  // The tool rebuilds the database when it existed before "on", or when packages/ still lists any
  // package.
  if (!record.CreatedMimeDatabase || !files.List(mimeFolder + "packages").empty())
    return RunOn(files, launcher, kMimeTool, mimeFolder);
  bool removed = files.Remove(mimeFolder + "application/x-kardomel-kdm.xml");
  files.RemoveEmptyFolder(mimeFolder + "application");
  // Remove runs before the &&, so every file is tried even after one fails; removed ends false if
  // any removal failed. The result of RemoveEmptyFolder is not counted.
  for (const char* name : kMimeDatabaseFiles) removed = files.Remove(mimeFolder + name) && removed;
  return removed;
}

bool BuildDesktopDatabase(TUserFiles& files, TIntegrationRecord& record, TLauncher& launcher,
                          const std::string& applicationsFolder) {
  if (!files.Exists(applicationsFolder + "mimeinfo.cache")) record.CreatedDesktopDatabase = true;
  return RunOn(files, launcher, kDesktopTool, applicationsFolder);
}

bool GiveBackDesktopDatabase(TUserFiles& files, const TIntegrationRecord& record,
                             TLauncher& launcher, const std::string& applicationsFolder,
                             bool changed) {
  // Nothing changed here by "off" means nothing to remove or rebuild.
  if (!changed) return true;
  // Without the cache the desktop reads the entries themselves, as it did.
  if (record.CreatedDesktopDatabase) return files.Remove(applicationsFolder + "mimeinfo.cache");
  return RunOn(files, launcher, kDesktopTool, applicationsFolder);
}

}  // namespace kardomel
