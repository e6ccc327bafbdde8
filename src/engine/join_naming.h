// SPDX-License-Identifier: GPL-3.0-or-later
// The name of the file a join rebuilds. Our own sets name their parts after
// the file without its extension (Urlaub.001 for Urlaub.avi) and keep the
// extension in the descriptor file; 7-Zip, HJSplit and "split ... NAME.EXT."
// append the number to the whole name (film.7z.001), so that the name
// before the number is the file's.
#pragma once

#include <optional>
#include <string>

namespace kardomel {

// The selected member's name without its number or ".KDM": "film.7z" for
// film.7z.001, "Urlaub" for Urlaub.KDM.
std::string SetBaseName(const std::string& selectedName);

// The file a set of another tool rebuilds, read from its name: the base
// name when it has an extension of its own ("film.7z" for film.7z.001),
// empty when it has none (Urlaub.001).
std::string RebuiltNameOfOtherSet(const std::string& selectedName);

// The rebuilt file's name for Extension (without its dot; empty: the base
// name as it stands). An extension the base name already ends with is not
// added twice: film.7z.001 with "7z" gives film.7z.
std::string RebuiltName(const std::string& selectedName, const std::string& extension);

// Whether the rebuilt file's name is known before the join: an extension
// typed or read from a descriptor file (DescriptorRead: also an empty one,
// a file without extension), one a checksum file gives (NamedExtension), or
// a part named by another tool.
bool RebuiltNameKnown(const std::string& selectedName, const std::string& extension,
                      bool descriptorRead, const std::optional<std::string>& namedExtension);

}  // namespace kardomel
