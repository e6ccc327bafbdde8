// SPDX-License-Identifier: GPL-3.0-or-later
// The members of the set a join reads: which path belongs to it (and so
// must never be written over by the rebuilt file), and which of its files
// are there to delete after the join.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/env.h"

namespace kardomel {

struct TJoinedSet {
  std::string Folder;        // where the parts lie
  std::string SelectedName;  // the selected part or descriptor file
  int64_t Count = 0;         // parts 1 ... Count
  bool DescriptorRead = false;
};

// The path of part P of Set.
std::string JoinPartPath(const TJoinedSet& set, int64_t p);

// True when Path is a part, the descriptor file or the batch file of Set,
// or another name of one of its parts.
bool IsMemberOfSet(TEnv& env, const TJoinedSet& set, const std::string& path);

// Set's members that are there: parts 1 ... N, the descriptor file read,
// and the scripts and checksum files that name exactly this set, whose
// rebuilt file is WholeName of WholeSize bytes; never the file Written.
std::vector<std::string> MembersPresent(TEnv& env, const TJoinedSet& set,
                                        const std::string& wholeName, int64_t wholeSize,
                                        const TFileId& written);

// Deletes Members; returns those that stay (a read-only medium).
std::vector<std::string> DeleteMembers(TEnv& env, const std::vector<std::string>& members);

}  // namespace kardomel
