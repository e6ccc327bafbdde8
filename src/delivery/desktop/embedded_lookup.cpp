// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/embedded_data.h"

namespace kardomel {

// This is a linear search in the fixed order; the first matching path wins, and an absent path
// gives an empty view.
std::string_view EmbeddedDataFile(const std::string& relativePath) {
  for (const TEmbeddedFile& file : EmbeddedDataFiles())
    if (file.RelativePath == relativePath) return file.Content;
  return {};
}

}  // namespace kardomel
