// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_naming.h"

#include "support/path_names.h"
#include "support/text_fields.h"

namespace kardomel {

// ChangeFileExt with an empty extension drops only the last extension: "film.7z.001" gives
// "film.7z", and "Urlaub.KDM" gives "Urlaub".
std::string SetBaseName(const std::string& selectedName) { return ChangeFileExt(selectedName, ""); }

// Non-empty only when the base name still has an extension after the number is dropped. For
// example, film.7z.001 has base "film.7z" and extension ".7z", so it returns "film.7z", while
// Urlaub.001 has base "Urlaub" and returns "".
std::string RebuiltNameOfOtherSet(const std::string& selectedName) {
  const std::string base = SetBaseName(selectedName);
  const std::string ext = ExtractFileExt(base);
  // ".hidden" is a name, not an extension; "name." has none.
  if (ext.size() < 2 || ext.size() == base.size()) return "";
  return base;
}

std::string RebuiltName(const std::string& selectedName, const std::string& extension) {
  const std::string base = SetBaseName(selectedName);
  if (extension.empty()) return base;
  // The extension is not doubled only for another tool's set, and the case is ignored. film.7z.001
  // with "7Z" gives film.7z. film.7z.001 with "zip" reaches the last line and gives film.7z.zip.
  // Urlaub.001 with "avi" gives Urlaub.avi.
  if (!RebuiltNameOfOtherSet(selectedName).empty() &&
      SameTextAscii(ExtractFileExt(base), "." + extension))
    return base;
  return ChangeFileExt(selectedName, "." + extension);
}

bool RebuiltNameKnown(const std::string& selectedName, const std::string& extension,
                      bool descriptorRead, const std::optional<std::string>& namedExtension) {
  // DescriptorRead alone makes the name known, even with an empty extension: the descriptor then
  // says the file has none.
  return !extension.empty() || descriptorRead || namedExtension.has_value() ||
         !RebuiltNameOfOtherSet(selectedName).empty();
}

}  // namespace kardomel
