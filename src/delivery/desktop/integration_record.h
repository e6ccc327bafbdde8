// SPDX-License-Identifier: GPL-3.0-or-later
// What "integrate on" found and changed, kept in the user's data folder so
// that "off", in another run, gives back exactly what was there: the
// folders it made, the user's own files it replaced (moved aside), the
// user's earlier default application for descriptor files, and which
// files and databases did not exist before.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/env.h"

namespace kardomel {

// A user's file that an entry of ours replaced, waiting in the record's folder.
struct TKeptFile {
  std::string Path;  // where it was and goes back to
  std::string Copy;  // its name in the record's folder while it waits
  bool operator==(const TKeptFile&) const = default;
};

struct TIntegrationRecord {
  // Folders "on" made, parents before their children.
  std::vector<std::string> CreatedFolders;
  // Files of ours written where there was none: "off" removes them.
  std::vector<std::string> CreatedFiles;
  std::vector<TKeptFile> KeptFiles;
  // The value of the user's own default for the type ("other.desktop;"),
  // when there was one before ours.
  std::optional<std::string> EarlierDefault;
  bool CreatedMimeappsList = false;     // mimeapps.list did not exist
  bool CreatedMimeDatabase = false;     // the data folder had no MIME database
  bool CreatedDesktopDatabase = false;  // nor a desktop database (mimeinfo.cache)
  bool operator==(const TIntegrationRecord&) const = default;

  const TKeptFile* KeptAt(const std::string& path) const;
  bool Created(const std::string& path) const;
};

// One line an entry: "folder PATH", "file PATH", "kept COPY PATH", "default VALUE",
// "created mimeapps.list", "created mime database", "created desktop
// database". Paths hold no line break (the integration refuses such folders).
std::string RecordText(const TIntegrationRecord& record);
// The record of Text; lines it does not know are passed over.
TIntegrationRecord RecordFromText(const std::string& text);

// The record's folder under the user's data folder, ending in '/', and its file.
std::string RecordFolder(const std::string& dataHome);
std::string RecordFile(const std::string& dataHome);

}  // namespace kardomel
