// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/par2_packets.h"

#include <algorithm>
#include <cstring>

namespace kardomel {
namespace {

// The eight bytes every packet starts with; FindMagic searches for them to find the next packet
// after damaged bytes.
constexpr char kMagic[8] = {'P', 'A', 'R', '2', '\0', 'P', 'K', 'T'};

// Appends Value as eight little-endian bytes, lowest first; e.g. 0x0102 gives 02 01 followed by
// six zero bytes.
void Put64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>(value >> (8 * i));
}

void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// A hash is copied raw, 16 bytes, with no byte order to apply.
void PutHash(std::string& out, const TMd5Hash& hash) {
  out.append(reinterpret_cast<const char*>(hash.data()), hash.size());
}

// Packet lengths must be multiples of 4, and ReadPar2Packets rejects any that are not.
void PadTo4(std::string& bytes) {
  while (bytes.size() % 4 != 0) bytes += '\0';
}

// The header up to the hash: magic and length.
std::string HeaderStart(uint64_t length) {
  std::string head(kMagic, sizeof kMagic);
  Put64(head, length);
  return head;
}

// The offset of the next magic at or after From, -1 when there is none.
int64_t FindMagic(TStream64& stream, int64_t from, int64_t size) {
  // Reads in 64 KiB windows and searches each window for the magic, so a large damaged stretch
  // costs one read per window rather than one per byte.
  std::string window(65536, '\0');
  while (from + static_cast<int64_t>(sizeof kMagic) <= size) {
    stream.SetPosition(from);
    const uint32_t got = stream.Read(window.data(), static_cast<uint32_t>(window.size()));
    if (got < sizeof kMagic) return -1;
    const auto hit =
        std::search(window.begin(), window.begin() + got, kMagic, kMagic + sizeof kMagic);
    if (hit != window.begin() + got) return from + (hit - window.begin());
    // Steps forward by the window less seven bytes, so a magic split across two windows is found
    // whole in the next one; e.g. a full 65536-byte read with no hit moves From on by 65529.
    from += got - (sizeof kMagic - 1);
  }
  return -1;
}

// Hashes Count bytes from the stream's position into Md5; Keep receives
// them when not null. False when the stream ends first.
bool HashBytes(TStream64& stream, int64_t count, TMd5& md5, std::string* keep) {
  // The buffer is at most 1 MiB however large Count is; a Count of zero allocates nothing and
  // returns true at once.
  std::string buffer(std::min<int64_t>(count, 1 << 20), '\0');
  while (count > 0) {
    const uint32_t want = static_cast<uint32_t>(std::min<int64_t>(count, buffer.size()));
    if (stream.Read(buffer.data(), want) != want) return false;
    md5.Update(buffer.data(), want);
    if (keep) keep->append(buffer.data(), want);
    count -= want;
  }
  return true;
}

}  // namespace

const char kPar2Main[16] = {'P', 'A', 'R', ' ', '2',  '.',  '0',  '\0',
                            'M', 'a', 'i', 'n', '\0', '\0', '\0', '\0'};
const char kPar2FileDesc[16] = {'P', 'A', 'R', ' ', '2', '.', '0', '\0',
                                'F', 'i', 'l', 'e', 'D', 'e', 's', 'c'};
const char kPar2SliceChecksums[16] = {'P', 'A', 'R', ' ', '2',  '.',  '0',  '\0',
                                      'I', 'F', 'S', 'C', '\0', '\0', '\0', '\0'};
const char kPar2RecoverySlice[16] = {'P', 'A', 'R', ' ', '2', '.', '0', '\0',
                                     'R', 'e', 'c', 'v', 'S', 'l', 'i', 'c'};
const char kPar2Creator[16] = {'P', 'A', 'R', ' ', '2', '.', '0', '\0',
                               'C', 'r', 'e', 'a', 't', 'o', 'r', '\0'};

uint64_t Par2Get64(const std::string& bytes, size_t at) {
  uint64_t value = 0;
  // Builds the value from the highest byte down, so byte At ends up lowest; bytes.at throws
  // std::out_of_range when the eight bytes run past the end.
  for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

uint32_t Par2Get32(const std::string& bytes, size_t at) {
  // Pads the four bytes with four zeros so the 64-bit reader can be reused; substr throws when At
  // lies past the end.
  return static_cast<uint32_t>(Par2Get64(bytes.substr(at, 4) + std::string(4, '\0'), 0));
}

TMd5Hash Par2GetHash(const std::string& bytes, size_t at) {
  TMd5Hash hash{};
  if (at + hash.size() > bytes.size()) throw std::out_of_range("PAR2 hash");
  std::memcpy(hash.data(), bytes.data() + at, hash.size());
  return hash;
}

// The hashed bytes are the 16-byte head hash, the length as eight little-endian bytes, then the
// name with no terminator; a change to any of the three changes the id and, through the main
// packet, the set id.
TMd5Hash Par2FileId(const TMd5Hash& hash16k, uint64_t length, const std::string& name) {
  std::string bytes;
  PutHash(bytes, hash16k);
  Put64(bytes, length);
  bytes += name;
  return Md5Of(bytes);
}

std::string MainPacketBody(uint64_t sliceSize, std::vector<TMd5Hash> fileIds) {
  // FileIds is a copy, so sorting it leaves the caller's order alone; the ascending order is the
  // one the main packet holds and the one slice numbers across the set follow.
  std::sort(fileIds.begin(), fileIds.end());
  std::string body;
  Put64(body, sliceSize);
  Put32(body, static_cast<uint32_t>(fileIds.size()));
  for (const TMd5Hash& id : fileIds) PutHash(body, id);
  return body;
}

// Rest holds set id, type and padded body, and the header's length adds the 32 bytes of magic,
// length and hash; e.g. a 12-byte body gives a 44-byte Rest and a length of 76. The hash covers
// Rest only.
std::string Par2Packet(const TMd5Hash& setId, const char* type, const std::string& body) {
  std::string rest;
  PutHash(rest, setId);
  rest.append(type, 16);
  rest += body;
  PadTo4(rest);
  std::string packet = HeaderStart(32 + rest.size());
  PutHash(packet, Md5Of(rest));
  return packet + rest;
}

std::string FileDescPacket(const TMd5Hash& setId, const TPar2File& file) {
  std::string body;
  PutHash(body, file.Id);
  PutHash(body, file.Hash);
  PutHash(body, file.Hash16k);
  Put64(body, file.Length);
  body += file.Name;
  return Par2Packet(setId, kPar2FileDesc, body);
}

std::string SliceChecksumPacket(const TMd5Hash& setId, const TMd5Hash& fileId,
                                const std::vector<TPar2SliceCheck>& checks) {
  std::string body;
  PutHash(body, fileId);
  for (const TPar2SliceCheck& check : checks) {
    PutHash(body, check.Md5);
    Put32(body, check.Crc);
  }
  return Par2Packet(setId, kPar2SliceChecksums, body);
}

std::string CreatorPacket(const TMd5Hash& setId, const std::string& creator) {
  return Par2Packet(setId, kPar2Creator, creator);
}

// The slice data are not appended here: the hash covers Rest and then Data, the length counts
// them, and the returned 68 bytes (64-byte header plus four-byte exponent) must be followed by the
// Size data bytes. Called with no data, it gives a header whose length and hash the caller has to
// overwrite.
std::string RecoveryPacketHead(const TMd5Hash& setId, uint32_t exponent, const uint8_t* data,
                               size_t size) {
  std::string rest;
  PutHash(rest, setId);
  rest.append(kPar2RecoverySlice, 16);
  Put32(rest, exponent);
  TMd5 md5;
  md5.Update(rest.data(), rest.size());
  md5.Update(data, size);
  std::string head = HeaderStart(32 + rest.size() + size);
  PutHash(head, md5.Final());
  return head + rest;
}

std::vector<TPar2Packet> ReadPar2Packets(TStream64& stream, int64_t maxBody) {
  std::vector<TPar2Packet> packets;
  const int64_t size = stream.Size();
  int64_t at = 0;
  // Each search starts where the last good packet ended, or one byte past a rejected magic, so
  // packets come in file order and a false magic is passed over one byte at a time.
  while ((at = FindMagic(stream, at, size)) >= 0) {
    std::string header(kPar2HeaderSize, '\0');
    stream.SetPosition(at);
    // A length beyond INT64_MAX is clamped so the signed checks below see a huge value, not a
    // negative one; a short header read gives zero, which the next check rejects.
    const int64_t length =
        stream.Read(header.data(), kPar2HeaderSize) == kPar2HeaderSize
            ? static_cast<int64_t>(std::min<uint64_t>(Par2Get64(header, 8), INT64_MAX))
            : 0;
    // The length must cover at least the header, be a multiple of 4 and fit between At and the end
    // of the stream.
    if (length < static_cast<int64_t>(kPar2HeaderSize) || length % 4 != 0 || length > size - at) {
      ++at;
      continue;
    }
    TPar2Packet packet;
    packet.SetId = Par2GetHash(header, 32);
    packet.Type = header.substr(48, 16);
    const int64_t bodySize = length - static_cast<int64_t>(kPar2HeaderSize);
    // For a recovery slice only the four-byte exponent is kept, so MaxBody never rejects it; the
    // rest of its body is hashed but not stored.
    const bool recovery = packet.Type == std::string(kPar2RecoverySlice, 16) && bodySize >= 4;
    if (!recovery && bodySize > maxBody) {
      ++at;
      continue;
    }
    TMd5 md5;
    // The packet hash covers everything after the hash field: the set id and type from the header,
    // then the whole body.
    md5.Update(header.data() + 32, 32);
    const int64_t kept = recovery ? 4 : bodySize;
    bool complete = HashBytes(stream, kept, md5, &packet.Body) &&
                    HashBytes(stream, bodySize - kept, md5, nullptr);
    if (!complete || md5.Final() != Par2GetHash(header, 16)) {
      ++at;
      continue;
    }
    // The data start after the header and the exponent; e.g. a packet at offset 1000 has its data
    // at 1068.
    if (recovery) {
      packet.DataOffset = at + static_cast<int64_t>(kPar2HeaderSize) + 4;
      packet.DataSize = bodySize - 4;
    }
    packets.push_back(std::move(packet));
    at += length;
  }
  return packets;
}

}  // namespace kardomel
