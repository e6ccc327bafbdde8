// SPDX-License-Identifier: GPL-3.0-or-later
// The packets of a PAR2 2.0 recovery set: a 64-byte header (magic, length,
// MD5 of the rest, set id, type) and a body padded to 4 bytes, all numbers
// little-endian. Writing them and reading them back from any file, damaged
// ones included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/recovery/md5.h"
#include "engine/stream64.h"

namespace kardomel {

inline constexpr size_t kPar2HeaderSize = 64;
// The first bytes of a file that the file id hashes along with its length.
inline constexpr size_t kPar2HeadBytes = 16384;

// Packet types, 16 bytes each.
extern const char kPar2Main[16];
extern const char kPar2FileDesc[16];
extern const char kPar2SliceChecksums[16];
extern const char kPar2RecoverySlice[16];
extern const char kPar2Creator[16];

// One protected file as its description packet names it.
struct TPar2File {
  TMd5Hash Id{};
  TMd5Hash Hash{};     // of the whole file
  TMd5Hash Hash16k{};  // of its first 16 KiB
  uint64_t Length = 0;
  std::string Name;  // without a folder
};

// MD5 and CRC-32 of one slice, zero-padded to the slice size.
struct TPar2SliceCheck {
  TMd5Hash Md5{};
  uint32_t Crc = 0;
  bool operator==(const TPar2SliceCheck&) const = default;
};

// The id PAR2 gives a file: MD5 of its head's hash, its length and its name.
TMd5Hash Par2FileId(const TMd5Hash& hash16k, uint64_t length, const std::string& name);

// The body of the main packet: slice size and the file ids in ascending order.
std::string MainPacketBody(uint64_t sliceSize, std::vector<TMd5Hash> fileIds);
// A whole packet of Type with Body (padded here) in the set SetId.
std::string Par2Packet(const TMd5Hash& setId, const char* type, const std::string& body);
std::string FileDescPacket(const TMd5Hash& setId, const TPar2File& file);
std::string SliceChecksumPacket(const TMd5Hash& setId, const TMd5Hash& fileId,
                                const std::vector<TPar2SliceCheck>& checks);
std::string CreatorPacket(const TMd5Hash& setId, const std::string& creator);
// The header and exponent of a recovery slice packet whose Size data bytes
// follow it.
std::string RecoveryPacketHead(const TMd5Hash& setId, uint32_t exponent, const uint8_t* data,
                               size_t size);

// A packet found in a file whose hash is right. For a recovery slice the
// body holds only the exponent; its data lie at DataOffset in the file.
struct TPar2Packet {
  TMd5Hash SetId{};
  std::string Type;  // 16 bytes
  std::string Body;
  int64_t DataOffset = -1;
  int64_t DataSize = 0;
};

// Every packet of Stream whose length and hash are right; damaged stretches
// are skipped up to the next packet's magic. Bodies of recovery slices
// larger than MaxBody are not kept (see DataOffset); other packets larger
// than MaxBody are skipped.
std::vector<TPar2Packet> ReadPar2Packets(TStream64& stream, int64_t maxBody = 64 << 20);

// Numbers in the little-endian order of the format.
uint64_t Par2Get64(const std::string& bytes, size_t at);
uint32_t Par2Get32(const std::string& bytes, size_t at);
TMd5Hash Par2GetHash(const std::string& bytes, size_t at);

}  // namespace kardomel
