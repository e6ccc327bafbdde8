// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/par2_set.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/recovery/gf16.h"
#include "support/path_names.h"
#include "support/text_fields.h"

namespace kardomel {
namespace {

bool IsType(const TPar2Packet& packet, const char* type) {
  return packet.Type == std::string(type, 16);
}

// A name that can only mean a file in the set's folder.
bool IsPlainName(const std::string& name) {
  // Rejects empty names, "." and "..", and any name containing a slash, backslash or NUL, so
  // PathOf stays inside Folder.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && SameTextAscii(text.substr(text.size() - end.size()), end);
}

// The set id of File's valid main packet, if it has one.
std::optional<TMd5Hash> MainSetIdOf(const TFilePackets& file) {
  // A main packet counts only when its set id is the MD5 of its body, which is how
  // TRecoveryCreator makes it.
  for (const TPar2Packet& packet : file.Packets)
    if (IsType(packet, kPar2Main) && Md5Of(packet.Body) == packet.SetId) return packet.SetId;
  return std::nullopt;
}

std::optional<TMd5Hash> ChooseSetId(const std::vector<TFilePackets>& files,
                                    const std::string& par2Path) {
  std::map<TMd5Hash, int> votes;
  for (const TFilePackets& file : files)
    if (std::optional<TMd5Hash> id = MainSetIdOf(file)) {
      // The given .par2 file's own main packet wins outright; otherwise each file with a valid
      // main packet casts one vote.
      if (file.Path == par2Path) return id;
      ++votes[*id];
    }
  if (votes.empty()) return std::nullopt;
  // A tie goes to the first id in map order, the lowest; e.g. votes {A:2, B:2} with A below B pick
  // A.
  return std::max_element(votes.begin(), votes.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The description of Set's files from the packets; false when one is
// missing or names more than a file.
bool Describe(TPar2Set& set, const std::vector<TFilePackets>& files) {
  std::string mainBody;
  std::map<TMd5Hash, TPar2File> descriptions;
  std::map<TMd5Hash, std::vector<TPar2SliceCheck>> checks;
  for (const TFilePackets& file : files)
    for (const TPar2Packet& packet : file.Packets) {
      // Packets of other sets are ignored; for repeated packets the last one read wins: the main
      // body, the description per file id, and the checksum list, which is cleared before it is
      // refilled.
      if (packet.SetId != set.Id) continue;
      const std::string& body = packet.Body;
      if (IsType(packet, kPar2Main) && Md5Of(body) == set.Id) {
        mainBody = body;
      } else if (IsType(packet, kPar2FileDesc) && body.size() >= 56) {
        TPar2File desc{Par2GetHash(body, 0), Par2GetHash(body, 16), Par2GetHash(body, 32),
                       Par2Get64(body, 48), body.substr(56)};
        // The name is cut at its first NUL, which drops the padding to 4 bytes.
        desc.Name = desc.Name.substr(0, desc.Name.find('\0'));
        descriptions[desc.Id] = desc;
      } else if (IsType(packet, kPar2SliceChecksums) && body.size() >= 16) {
        std::vector<TPar2SliceCheck>& list = checks[Par2GetHash(body, 0)];
        list.clear();
        // Each entry is 20 bytes, an MD5 then a CRC-32; a trailing part shorter than that is
        // ignored.
        for (size_t at = 16; at + 20 <= body.size(); at += 20)
          list.push_back({Par2GetHash(body, at), Par2Get32(body, at + 16)});
      } else if (IsType(packet, kPar2RecoverySlice) && packet.Body.size() == 4) {
        set.Recovery.push_back({Par2Get32(body, 0), file.Path, packet.DataOffset, packet.DataSize});
      }
    }
  if (mainBody.size() < 12) return false;
  set.SliceSize = Par2Get64(mainBody, 0);
  const uint32_t count = Par2Get32(mainBody, 8);
  // The slice size must be nonzero, a multiple of 4 and at most kMaxPar2SliceSize, and the body
  // must hold all Count ids.
  if (set.SliceSize == 0 || set.SliceSize % 4 != 0 || set.SliceSize > kMaxPar2SliceSize ||
      12 + 16ull * count > mainBody.size())
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    const TMd5Hash id = Par2GetHash(mainBody, 12 + 16 * i);
    auto desc = descriptions.find(id);
    auto list = checks.find(id);
    // Each id needs a description with a plain name and a checksum list; lengths above INT64_MAX /
    // 2 are refused.
    if (desc == descriptions.end() || list == checks.end() || !IsPlainName(desc->second.Name) ||
        desc->second.Length > static_cast<uint64_t>(INT64_MAX) / 2)
      return false;
    // E.g. Length 10 and SliceSize 4 give 3 slices; an empty file has none and needs an empty
    // checksum list.
    const uint64_t slices = (desc->second.Length + set.SliceSize - 1) / set.SliceSize;
    if (list->second.size() != slices) return false;
    // Files keep the main packet's order, and FirstSlice numbers slices across the set in that
    // order, as TRecoveryCreator does.
    set.Files.push_back({desc->second, list->second, static_cast<uint32_t>(set.InputSlices)});
    set.InputSlices += slices;
    if (set.InputSlices > kMaxInputSlices) return false;
  }
  return true;
}

}  // namespace

std::string Par2Stem(const std::string& par2Path) {
  std::string name = ExtractFileName(par2Path);
  // E.g. "film.vol03+04.par2" loses ".par2" and then ".vol03+04" to give "film"; "film.vol.par2"
  // has no '+' after ".vol" and stays "film.vol".
  if (EndsWithNoCase(name, ".par2")) name.resize(name.size() - 5);
  const size_t vol = name.rfind(".vol");
  if (vol != std::string::npos && name.find('+', vol) != std::string::npos) name.resize(vol);
  return name;
}

std::optional<TPar2Set> ReadPar2Set(TEnv& env, const std::string& par2Path) {
  const std::string folder = ExtractFilePath(par2Path);
  const std::string stem = Par2Stem(par2Path);
  std::vector<TFilePackets> files;
  // Names are sorted so files are read in a fixed order, which decides which packet wins when
  // repeats differ.
  std::vector<std::string> names = env.ListFolder(folder.empty() ? "." : folder);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!EndsWithNoCase(name, ".par2") || Par2Stem(name) != stem) continue;
    // Folder is empty or ends in a separator, so joining the strings gives the path.
    const std::string path = folder + name;
    if (!env.IsRegularFile(path)) continue;
    try {
      std::unique_ptr<TStream64> stream = env.Open(path, TOpenMode::Read);
      files.push_back({path, ReadPar2Packets(*stream)});
    } catch (const std::exception&) {
      // An unreadable volume is one less source of recovery slices.
    }
  }
  return Par2SetOfPackets(files, par2Path);
}

std::optional<TPar2Set> Par2SetOfPackets(const std::vector<TFilePackets>& files,
                                         const std::string& par2Path) {
  TPar2Set set;
  set.Folder = ExtractFilePath(par2Path);
  const std::optional<TMd5Hash> id = ChooseSetId(files, par2Path);
  if (!id) return std::nullopt;
  set.Id = *id;
  if (!Describe(set, files)) return std::nullopt;
  for (const TFilePackets& file : files)
    if (std::any_of(file.Packets.begin(), file.Packets.end(),
                    [&](const TPar2Packet& p) { return p.SetId == set.Id; }))
      set.Par2Files.push_back(file.Path);
  // Slices of another size cannot be used.
  std::erase_if(set.Recovery, [&](const TPar2RecoveryRef& r) {
    // Data of any length other than the slice size cannot take part, and neither can an exponent
    // of 65535 or above.
    return r.Size != static_cast<int64_t>(set.SliceSize) || r.Exponent >= 65535;
  });
  std::sort(set.Recovery.begin(), set.Recovery.end(),
            [](const auto& a, const auto& b) { return a.Exponent < b.Exponent; });
  // Keeps one slice per exponent; which of several equal ones survives is not fixed, since
  // std::sort is not stable.
  set.Recovery.erase(
      std::unique(set.Recovery.begin(), set.Recovery.end(),
                  [](const auto& a, const auto& b) { return a.Exponent == b.Exponent; }),
      set.Recovery.end());
  return set;
}

}  // namespace kardomel
