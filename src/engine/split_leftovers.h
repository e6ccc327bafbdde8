// SPDX-License-Identifier: GPL-3.0-or-later
// What a split that ended before its set was complete leaves behind, in the
// words of its closing text.
#pragma once

#include <string>
#include <vector>

namespace kardomel {

// The whole parts at PartPaths (in number order), folder by folder, as one
// sentence: "Die vollständigen Teildateien bleiben erhalten: film.001 bis
// film.003 im Ordner /a/, film.004 im Ordner /b/." A full medium may have
// moved the split to another folder; a run of parts in one folder is named
// by its first and last part. Says so when there is none.
std::string KeptPartsText(const std::vector<std::string>& partPaths);

}  // namespace kardomel
