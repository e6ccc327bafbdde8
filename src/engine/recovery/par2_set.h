// SPDX-License-Identifier: GPL-3.0-or-later
// A PAR2 recovery set as it lies in a folder: the description of its files
// from the main, file description and slice checksum packets, and where
// its recovery slices lie, gathered from every NAME*.par2 file there. Sets
// of other tools read the same way as ours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/recovery/par2_packets.h"

namespace kardomel {

struct TPar2SetFile {
  TPar2File File;
  std::vector<TPar2SliceCheck> Checks;  // one per slice
  uint32_t FirstSlice = 0;              // its first slice's number across the set
};

struct TPar2RecoveryRef {
  uint32_t Exponent = 0;
  std::string Path;  // the volume file
  int64_t Offset = 0;
  int64_t Size = 0;  // bytes of data, the slice size when usable
};

struct TPar2Set {
  TMd5Hash Id{};
  uint64_t SliceSize = 0;
  std::string Folder;                      // ending in '/'
  std::vector<TPar2SetFile> Files;         // in the main packet's order
  std::vector<TPar2RecoveryRef> Recovery;  // intact slices, one per exponent, ascending
  std::vector<std::string> Par2Files;      // the files holding packets of this set
  uint64_t InputSlices = 0;

  // The path of protected file F.
  std::string PathOf(size_t f) const { return Folder + Files[f].File.Name; }
};

// The stem NAME of a .par2 file of a set: "film" for film.par2 and for
// film.vol03+04.par2.
std::string Par2Stem(const std::string& par2Path);

// Slices larger than this are refused: one slice is held in memory whole.
inline constexpr uint64_t kMaxPar2SliceSize = 1ull << 30;

// The packets found in one .par2 file.
struct TFilePackets {
  std::string Path;
  std::vector<TPar2Packet> Packets;
};

// Reads the set Par2Path (any of its .par2 files) belongs to, from every
// NAME.par2 and NAME.vol*.par2 beside it. Packets of other sets, damaged
// packets and a main packet whose set id is not its hash are passed over;
// the set of Par2Path's own main packet is taken, else the one most files
// describe. Nullopt when no set's main, file description and slice
// checksum packets are all there, a file name is more than a name (a
// folder, ".."), the slices are larger than kMaxPar2SliceSize or more than
// 32,768.
std::optional<TPar2Set> ReadPar2Set(TEnv& env, const std::string& par2Path);

// The set ReadPar2Set makes of the packets of Files found beside Par2Path.
std::optional<TPar2Set> Par2SetOfPackets(const std::vector<TFilePackets>& files,
                                         const std::string& par2Path);

}  // namespace kardomel
