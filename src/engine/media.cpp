// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media.h"

#include <algorithm>

#include "support/numbers.h"
#include "support/path_names.h"

namespace kardomel {

// A path without a file id, such as one that does not exist, adds nothing and so protects nothing.
void TProtectedFiles::Add(TEnv& env, const std::string& path) {
  TFileId id;
  if (env.GetFileId(path, id)) ids_.push_back(id);
}

bool TProtectedFiles::Contains(const TFileId& id) const {
  // The match is by identity, so any other name of a protected file is protected as well.
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

std::string FreeSpaceLabel(int64_t freeBytes, const std::string& thousandsSeparator) {
  // A negative free-space value yields an empty label.
  if (freeBytes < 0) return {};
  return FormatThousands(freeBytes, thousandsSeparator) + " Bytes frei";
}

namespace {

// Deletes Path unless it is protected; a folder is emptied first and
// removed only when nothing protected is left inside. True when gone.
bool DeleteUnlessProtected(TEnv& env, const std::string& path,
                           const TProtectedFiles& protectedFiles) {
  TFileId id;
  // Protection is tested before recursing, so a protected folder is never entered or emptied.
  if (env.GetFileId(path, id) && protectedFiles.Contains(id)) return false;
  if (env.IsFolder(path)) {
    bool empty = true;
    for (const std::string& name : env.ListFolder(path)) {
      // Any child that stays marks the folder as not empty, and the folder is then kept. Deletion
      // still goes on for its other children.
      if (!DeleteUnlessProtected(env, AddBackslash(path) + name, protectedFiles)) empty = false;
    }
    if (!empty) return false;
  }
  return env.DeleteEntry(path);
}

}  // namespace

// The folder itself is kept. Entries that fail to delete are passed over without notice.
void DeleteFolderContents(TEnv& env, const std::string& folder,
                          const TProtectedFiles& protectedFiles) {
  for (const std::string& name : env.ListFolder(folder)) {
    DeleteUnlessProtected(env, AddBackslash(folder) + name, protectedFiles);
  }
}

bool EnsurePartSpace(TEnv& env, TInteraction& ui, std::string& basePath, int64_t required,
                     const TProtectedFiles& protectedFiles, const TAcceptPath& accept) {
  for (;;) {
    std::string folder = ExtractFilePath(basePath);
    // The loop runs until the folder has Required bytes free or the user gives up. A new folder
    // keeps basePath's file name.
    if (env.FreeSpace(folder) >= required) return true;
    if (env.IsRemovable(folder)) {
      // On a removable medium, the user may first empty it, and protected files stay. If the user
      // declines, OK means another medium was inserted and the space is checked again.
      if (ui.ConfirmDeleteFiles(folder)) {
        DeleteFolderContents(env, folder, protectedFiles);
        continue;
      }
      int answer =
          ui.ShowMessageDialog("Eingabe erwartet.", "Bitte legen Sie den nächsten Datenträger ein.",
                               TMsgKind::Information, mbOK | mbCancel);
      if (answer == mrCancel) return false;
      continue;
    }
    int answer = ui.ShowMessageDialog("Hinweis!",
                                      "Sie können keine weiteren Teildateien nach " + folder +
                                          " splitten.\r" + "Möchten Sie den Zielordner wechseln?",
                                      TMsgKind::Confirmation, mbYes | mbNo);
    if (answer == mrNo) return false;
    std::string chosen;
    // If browsing is cancelled, or Accept rejects the candidate, basePath stays as it is and the
    // same question comes again.
    if (ui.BrowseFolder("", chosen)) {
      std::string candidate = AddBackslash(chosen) + ExtractFileName(basePath);
      if (!accept || accept(candidate)) basePath = candidate;
    }
  }
}

bool EnsureJoinSpace(TEnv& env, TInteraction& ui, std::string& destPath, int64_t required,
                     const TAcceptPath& accept) {
  for (;;) {
    std::string folder = ExtractFilePath(destPath);
    // Unlike EnsurePartSpace, this has no removable-medium branch: the only way on is another
    // folder. Browsing starts from destPath.
    if (env.FreeSpace(folder) >= required) return true;
    int answer = ui.ShowMessageDialog("Nachfrage.",
                                      "Sie können keine Dateien nach " + folder +
                                          " kitten.\rMöchten Sie den Zielordner wechseln?",
                                      TMsgKind::Confirmation, mbYes | mbCancel);
    if (answer == mrCancel) return false;
    std::string chosen;
    if (ui.BrowseFolder(destPath, chosen)) {
      std::string candidate = AddBackslash(chosen) + ExtractFileName(destPath);
      if (!accept || accept(candidate)) destPath = candidate;
    }
  }
}

}  // namespace kardomel
