// SPDX-License-Identifier: GPL-3.0-or-later
// What the operation tests share: a source file, the split's and the join's
// input as the window fills them, and the content of a set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/join.h"
#include "engine/join_prepare.h"
#include "engine/rejoin_script.h"
#include "engine/split.h"
#include "engine/split_set.h"
#include "engine/split_sizing.h"
#include "fakes/fault_env.h"
#include "fakes/scripted_interaction.h"
#include "fakes/temp_folder.h"
#include "support/path_names.h"

namespace kardomel::testing {

// A split of Source into parts of PartSize with the count the size field
// derives, descriptor and script on, into DestFolder ("" = beside the source).
inline TSplitInput SplitInputFor(const std::string& source, int64_t partSize,
                                 const std::string& destFolder = "") {
  TSplitInput input;
  input.SourcePath = source;
  TSizeTexts texts{std::to_string(partSize), ""};
  TScriptedInteraction quiet;  // a size that leads asks nothing
  const TPartSizing sizing =
      SplitSizing(std::max<int64_t>(FileSize(source), 0), texts, TSizeLead::Size, quiet);
  input.PartSize = sizing.PartSize;
  input.PartCount = sizing.PartCount;
  input.SameDir = destFolder.empty();
  input.DestFolder = destFolder;
  input.Members.WebAddress = "www.example.org";
  return input;
}

// The join of the set Member belongs to, as the window and the command line
// fill it: from the descriptor file when it is read, else by counting the
// parts with Extension as typed.
inline TJoinInput JoinInputFor(TEnv& env, TInteraction& ui, const std::string& member,
                               const std::string& extension = "") {
  return PrepareJoin(env, ui, member, extension);
}

// The parts 1..Count of the set named from BasePath, concatenated.
inline std::string JoinedParts(const std::string& basePath, int32_t count) {
  std::string out;
  for (int32_t k = 1; k <= count; ++k) out += ReadFile(PartPath(basePath, k));
  return out;
}

// The rejoin script the split writes for parts 1..Count of the set named
// from BasePath, rebuilding Target (a name without folder).
inline std::string BatchFor(const std::string& basePath, int32_t count, const std::string& target) {
  std::vector<std::string> names;
  for (int32_t k = 1; k <= count; ++k) names.push_back(ExtractFileName(PartPath(basePath, k)));
  return RejoinScriptText("www.example.org", CopyLines(names, target));
}

// The files of Folder by name, with their bytes: two folders compare equal
// only when they hold the same names with the same content.
using TFiles = std::map<std::string, std::string>;

inline TFiles FilesIn(const std::string& folder) {
  TFiles files;
  for (const std::string& name : ListNames(folder)) files[name] = ReadFile(folder + name);
  return files;
}

// Which members a split writes besides the parts.
struct TSetOptions {
  bool Descriptor = true;
  bool Batch = true;
  bool Checksums = false;
  bool ShellScript = false;
};

inline void Apply(const TSetOptions& options, TSplitInput& input) {
  input.Members.Descriptor = options.Descriptor;
  input.Members.Batch = options.Batch;
  input.Members.Checksums = options.Checksums;
  input.Members.ShellScript = options.ShellScript;
}

// Splits a file Name holding Content into parts of PartSize in Folder, the
// source lying elsewhere; Ui hears the split's questions and messages.
inline TSplitResult SplitInto(const std::string& folder, const std::string& name,
                              const std::string& content, int64_t partSize,
                              const TSetOptions& options, TInteraction& ui) {
  TTempFolder sources;
  WriteFile(sources / name, content);
  TSplitInput input = SplitInputFor(sources / name, partSize, folder);
  Apply(options, input);
  return RunSplit(input, *TEnv::Default(), ui);
}

// Writes the parts of Content cut every PartSize bytes as Base.001 ... and
// returns their count.
inline int32_t WriteSet(const std::string& basePath, const std::string& content, int64_t partSize) {
  int32_t k = 0;
  for (int64_t at = 0; at < static_cast<int64_t>(content.size()); at += partSize)
    WriteFile(PartPath(basePath, ++k),
              content.substr(static_cast<size_t>(at), static_cast<size_t>(partSize)));
  return k;
}

}  // namespace kardomel::testing
