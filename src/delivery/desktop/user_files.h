// SPDX-License-Identifier: GPL-3.0-or-later
// The files and folders of the desktop integration, through TEnv, each
// step reporting success so that the first failure can end the run. What
// was there before is noted in the integration's record, so that it can be
// given back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "delivery/desktop/integration_record.h"
#include "engine/env.h"

namespace kardomel {

class TUserFiles {
 public:
  // RecordFolder (ending in '/') is where the user's replaced files wait.
  TUserFiles(TEnv& env, TIntegrationRecord& record, std::string recordFolder);

  // The content of Path, empty when there is none; false when it exists
  // but cannot be read.
  bool Read(const std::string& path, std::string& content);
  bool Exists(const std::string& path) { return env_.EntryExists(path); }
  // Permission bits of Path; false when there is none.
  bool Permissions(const std::string& path, uint32_t& permissions) {
    return env_.GetPermissions(path, permissions);
  }
  // Names in Folder; empty when there is none.
  std::vector<std::string> List(const std::string& folder) { return env_.ListFolder(folder); }

  // Makes Folder and its missing parents, noting each one made.
  bool MakeFolders(const std::string& folder);

  // Makes Path an entry of ours holding Content with permission bits Mode
  // (less the umask). A user's own file there is moved aside first, once;
  // a file already holding Content with Mode's execute bit is left as it is.
  bool Put(const std::string& path, const std::string& content, uint32_t mode);
  // Makes Path hold Content as Put does, keeping nothing aside.
  bool Write(const std::string& path, const std::string& content, uint32_t mode);

  // Gives Path back as it was before our entry: the user's file returns
  // from aside, or ours is removed; a file the record does not name stays.
  // Changed tells whether anything changed.
  // True when done, also when there was nothing to do.
  bool GiveBack(const std::string& path, bool& changed);
  // Removes the file at Path when there is one; false when that failed.
  bool Remove(const std::string& path);

  // Removes Folder when it is an empty folder.
  void RemoveEmptyFolder(const std::string& folder);
  // Removes the folders noted as made, children first, each only when it
  // is empty; they leave the record.
  void RemoveMadeFolders();

 private:
  // Moves the user's file at Path into the record's folder.
  bool KeepAside(const std::string& path);
  // Moves From to To, by a copy where a rename cannot (another file system).
  bool Move(const std::string& from, const std::string& to);
  bool Unchanged(const std::string& path, const std::string& content, uint32_t mode);

  TEnv& env_;
  TIntegrationRecord& record_;
  std::string recordFolder_;
};

}  // namespace kardomel
