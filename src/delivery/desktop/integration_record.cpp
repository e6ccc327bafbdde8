// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/integration_record.h"

#include <sstream>

namespace kardomel {
namespace {

constexpr const char* kFolder = "folder ";
constexpr const char* kFile = "file ";
constexpr const char* kKept = "kept ";
constexpr const char* kDefault = "default ";
constexpr const char* kMimeappsList = "created mimeapps.list";
constexpr const char* kMimeDatabase = "created mime database";
constexpr const char* kDesktopDatabase = "created desktop database";

// rest is written only on a match; a line shorter than the prefix compares unequal and gives
// false.
bool StartsWith(const std::string& line, const char* prefix, std::string& rest) {
  const std::string start(prefix);
  if (line.compare(0, start.size(), start) != 0) return false;
  rest = line.substr(start.size());
  return true;
}

}  // namespace

// Returns a pointer into KeptFiles for the first match, valid only while that vector is unchanged;
// nullptr when no entry has that path.
const TKeptFile* TIntegrationRecord::KeptAt(const std::string& path) const {
  for (const TKeptFile& kept : KeptFiles)
    if (kept.Path == path) return &kept;
  return nullptr;
}

bool TIntegrationRecord::Created(const std::string& path) const {
  for (const std::string& file : CreatedFiles)
    if (file == path) return true;
  return false;
}

// Each field becomes lines in a fixed order, and an empty record gives an empty text.
std::string RecordText(const TIntegrationRecord& record) {
  std::string text;
  for (const std::string& folder : record.CreatedFolders) text += kFolder + folder + "\n";
  for (const std::string& file : record.CreatedFiles) text += kFile + file + "\n";
  // The copy's name is a number, so the first blank ends it.
  for (const TKeptFile& kept : record.KeptFiles) text += kKept + kept.Copy + " " + kept.Path + "\n";
  if (record.EarlierDefault) text += kDefault + *record.EarlierDefault + "\n";
  if (record.CreatedMimeappsList) text += std::string(kMimeappsList) + "\n";
  if (record.CreatedMimeDatabase) text += std::string(kMimeDatabase) + "\n";
  if (record.CreatedDesktopDatabase) text += std::string(kDesktopDatabase) + "\n";
  return text;
}

// Each line is checked against the prefixes in turn. With repeated "default" lines the last one
// wins, the three flags are only ever raised, and a line matching nothing changes nothing.
TIntegrationRecord RecordFromText(const std::string& text) {
  TIntegrationRecord record;
  std::istringstream in(text);
  for (std::string line, rest; std::getline(in, line);) {
    if (StartsWith(line, kFolder, rest)) {
      record.CreatedFolders.push_back(rest);
    } else if (StartsWith(line, kFile, rest)) {
      record.CreatedFiles.push_back(rest);
    } else if (StartsWith(line, kKept, rest)) {
      // The line is split at the first blank: "kept 3 /home/u/My File" gives Copy "3" and Path
      // "/home/u/My File". A kept line without a blank is dropped.
      const size_t blank = rest.find(' ');
      if (blank != std::string::npos)
        record.KeptFiles.push_back({rest.substr(blank + 1), rest.substr(0, blank)});
    } else if (StartsWith(line, kDefault, rest)) {
      record.EarlierDefault = rest;
    } else {
      record.CreatedMimeappsList |= line == kMimeappsList;
      record.CreatedMimeDatabase |= line == kMimeDatabase;
      record.CreatedDesktopDatabase |= line == kDesktopDatabase;
    }
  }
  return record;
}

// dataHome must end in '/', because the rest of the path is appended directly.
std::string RecordFolder(const std::string& dataHome) { return dataHome + "kardomel/integration/"; }

std::string RecordFile(const std::string& dataHome) { return RecordFolder(dataHome) + "record"; }

}  // namespace kardomel
