// SPDX-License-Identifier: GPL-3.0-or-later
// Sets of parts with recovery data for the recovery tests, and the par2
// tool as a peer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/recovery/par2_check.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {

// True when the par2 tool (par2cmdline) runs here.
bool Par2Present();

// Cuts Bytes into parts STEM.001, STEM.002, ... of PartSize bytes in
// Folder; returns their paths.
std::vector<std::string> WriteParts(const TTempFolder& folder, const std::string& stem,
                                    const std::string& bytes, size_t partSize);

// Writes recovery data for Parts (all but the last PartSize bytes long)
// at IndexPath with our slice size rule (or SliceSize); returns the files
// written.
std::vector<std::string> ProtectParts(const std::vector<std::string>& parts,
                                      const std::string& indexPath, size_t partSize, int percent,
                                      uint64_t memory = 256ull << 20, uint64_t sliceSize = 0);

// Reads the PAR2 set of Index, rebuilds what is lost with our code and
// puts it in place; returns the files' states as found (in the main
// packet's order), empty when no set could be read.
std::vector<TPar2FileState> RepairInPlace(const std::string& index, uint64_t memory = 256 << 20);

// Inverts the byte at Offset of the file at Path.
void FlipByte(const std::string& path, int64_t offset);

}  // namespace kardomel::testing
