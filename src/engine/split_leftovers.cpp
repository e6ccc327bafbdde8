// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split_leftovers.h"

#include "support/path_names.h"

namespace kardomel {

// Walks the paths once and groups each unbroken run that shares a folder. For example, /a/f.001,
// /a/f.002 and /b/f.003 give "f.001 bis f.002 im Ordner /a/, f.003 im Ordner /b/".
std::string KeptPartsText(const std::vector<std::string>& partPaths) {
  if (partPaths.empty()) return "Keine Teildatei wurde vollständig geschrieben.";
  std::string runs;
  for (size_t first = 0; first < partPaths.size();) {
    const std::string folder = ExtractFilePath(partPaths[first]);
    size_t last = first;
    while (last + 1 < partPaths.size() && ExtractFilePath(partPaths[last + 1]) == folder) ++last;
    if (!runs.empty()) runs += ", ";
    runs += ExtractFileName(partPaths[first]);
    if (last > first) runs += " bis " + ExtractFileName(partPaths[last]);
    runs += " im Ordner " + folder;
    // Jumps past the whole run, so the parts inside a run are never named.
    first = last + 1;
  }
  // The singular wording is used only for exactly one path.
  return (partPaths.size() == 1 ? "Die vollständige Teildatei bleibt erhalten: "
                                : "Die vollständigen Teildateien bleiben erhalten: ") +
         runs + ".";
}

}  // namespace kardomel
