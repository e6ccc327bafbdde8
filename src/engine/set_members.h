// SPDX-License-Identifier: GPL-3.0-or-later
// Which files beside a set's parts belong to it. A descriptor, rejoin
// script, shell script or checksum file is a set's only when its content
// names that set: a user's own backup.sh or backup.crc beside the parts, or
// a neighbour set whose name differs in letter case, is never taken for a
// member. The join deletes by these rules, and a new split tells an earlier
// set of the same name from the user's own files with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/env.h"

namespace kardomel {

// The files a set may have beside its parts.
enum class TMemberKind { Descriptor, Batch, ShellScript, Sha256, Crc };

// The extension a member of Kind is written with, dot included.
const char* MemberExtension(TMemberKind kind);

// What a member file names.
struct TNamedSet {
  // Scripts: the parts copied, in order. Descriptor: as many parts as it
  // counts, named from the descriptor file's own name.
  std::vector<std::string> Parts;
  // Checksum list: every name it lists, in its order.
  std::vector<std::string> Listed;
  // Scripts, descriptor, .crc: the whole file rebuilt.
  std::string Whole;
  std::optional<int64_t> Size;  // descriptor, .crc: the whole file's size
};

// What the file at Path names when all of it is a member file of Kind as
// written by the split (or, for a checksum file, by sha256sum or another
// file manager): every line of a checksum file a checksum line, a script
// exactly the script the split writes for the names it holds (the program
// version and web address aside). Nullopt for anything else: a user's own
// script or notes, a checksum file with other lines, a file too large to be
// a member, no regular file, or one that cannot be read.
std::optional<TNamedSet> ReadMemberFile(TEnv& env, const std::string& path, TMemberKind kind);

// A set by its names: the parts 1 … N, the whole file and its size.
struct TSetNames {
  std::vector<std::string> Parts;  // names without folder, part 1 first
  std::string Whole;
  int64_t Size = 0;
};

// True when Named, read from a member file of Kind, names exactly Set,
// letter case included: a script copies exactly Set's parts in order into
// Set's whole file; a checksum list names only Set's parts and whole file;
// a descriptor counts Set's parts and gives its extension and size; a .crc
// gives the whole file's name and size.
bool NamesExactly(const TNamedSet& named, TMemberKind kind, const TSetNames& set);

// The number Name has as a part of the set named from Stem ("film.004" of
// "film" gives 4); 0 when it is no part of it.
int32_t PartNumberOf(const std::string& name, const std::string& stem);

// When everything Named names belongs to a set of Stem (parts Stem.NNN, a
// whole file Stem or Stem.EXT), the highest part number it names (0 when it
// names none); -1 when it names any other file.
int32_t HighestPartOfStem(const TNamedSet& named, const std::string& stem);

}  // namespace kardomel
