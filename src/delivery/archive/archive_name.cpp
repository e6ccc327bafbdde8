// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/archive_name.h"

#include <algorithm>
#include <cctype>

#include "support/path_names.h"

namespace kardomel {
namespace {

std::string Trim(const std::string& text) {
  // Every byte up to and including the space counts as blank, control characters too; a name of
  // blanks alone trims to the empty string.
  const auto blank = [](unsigned char c) { return c <= ' '; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return begin < end ? std::string(begin, end) : std::string();
}

bool ContainsZipAnyCase(const std::string& path) {
  std::string upper = path;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A match anywhere counts, so "old.zip.bak" keeps its name.
  return upper.find(".ZIP") != std::string::npos;
}

}  // namespace

std::string ArchiveTargetPath(const std::string& path, bool selfExtracting) {
  std::string target = Trim(path);
  // A self-extracting target gets ".exe" even when the path already contains ".zip".
  if (selfExtracting) return ChangeFileExt(target, ".exe");
  return ContainsZipAnyCase(target) ? target : ChangeFileExt(target, ".zip");
}

}  // namespace kardomel
