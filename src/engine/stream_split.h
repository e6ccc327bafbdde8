// SPDX-License-Identifier: GPL-3.0-or-later
// The split of a stream whose size is not known beforehand (standard input
// of "tar c dir | kardomel-cli split --name dir.tar -"): parts are cut as
// the bytes come, and the descriptor file, which names the count and size,
// is written last, once they are known.
#pragma once

#include "engine/env.h"
#include "engine/interaction.h"
#include "engine/split.h"
#include "engine/stream64.h"

namespace kardomel {

// Splits what Source gives until its end into parts of Input.PartSize bytes
// (Input.PartCount plays no part). Input.SourcePath names the bytes: the
// parts, descriptor, scripts and checksum files are named from it and go
// into its folder, or into DestFolder unless SameDir; no file need lie
// there. An earlier set of the name is replaced as by the split of a file
// (earlier_set.h), its higher parts going once the count is known.
// Refused: a part size below 1, an empty stream, more than kMaxSetParts
// parts (the parts then go). Stopped or failed, every file written goes,
// since the bytes cannot be read again. The closing message is shown
// through Ui unless ShowClosing is false.
TSplitResult RunStreamSplit(const TSplitInput& input, TStream64& source, TEnv& env,
                            TInteraction& ui);

}  // namespace kardomel
