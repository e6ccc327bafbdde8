// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/set_verify.h"

#include <memory>

#include "engine/checksum_copy.h"
#include "engine/descriptor_text.h"
#include "engine/join_naming.h"
#include "engine/selection.h"
#include "engine/split_set.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

constexpr size_t kMaxDescriptor = 64 * 1024;

// What the descriptor file says, read without the window's message when
// there is none; WholeName becomes the file it names.
TDescriptorFacts ReadFacts(TEnv& env, const std::string& memberPath, std::string& wholeName) {
  TDescriptorFacts facts;
  std::string bytes;
  const std::string kdm = FindMember(env, memberPath, ".KDM");
  if (env.IsRegularFile(kdm) && ReadFileToString(env, kdm, kMaxDescriptor, bytes)) {
    const TDescriptor descriptor = ParseDescriptor(bytes);
    facts.Count = descriptor.Count;
    facts.Size = descriptor.Size;
    wholeName = RebuiltName(ExtractFileName(memberPath), descriptor.Extension);
  } else {
    facts.Count = CountParts(env, memberPath).Count;
  }
  return facts;
}

// Reads the part at Path, the P-th of the set, through Digests (the whole
// file's, while every part before it was there) and tells whether its size
// and the checksum Listed for it fit. Adds its size to Total.
TPartReport CheckPart(TEnv& env, const std::string& path, int64_t p, const std::string& listed,
                      const std::string& sha256Name, TPartSizeCheck& sizes,
                      std::vector<TDigest*> digests, int64_t& total) {
  TPartReport part;
  std::unique_ptr<TStream64> stream = env.Open(path, TOpenMode::Read);
  const int64_t size = stream->Size();
  part.Size = size;
  total += size;
  if (std::optional<TSetFault> fault = sizes.CheckPart(p, size)) {
    part.State = TPartState::Damaged;
    part.Why = fault->Content.substr(0, fault->Content.find('\r'));
  }
  TSha256 partSha;
  if (!listed.empty()) digests.push_back(&partSha);
  if (!digests.empty()) ReadDigesting(*stream, digests);
  // The digest ends when read: once.
  const bool fits = !listed.empty() && partSha.HexDigest() == listed;
  if (!listed.empty()) part.Checksum = fits ? TChecksumVerdict::Match : TChecksumVerdict::Mismatch;
  if (part.State == TPartState::Damaged) return part;
  if (listed.empty()) {
    part.State = TPartState::SizeFits;
  } else if (fits) {
    part.State = TPartState::Verified;
  } else {
    part.State = TPartState::Damaged;
    part.Why = "Ihre SHA-256-Prüfsumme stimmt nicht mit " + sha256Name + " überein.";
  }
  return part;
}

// Counting stops at the first gap; parts behind it show that one is missing.
// True when they do, with the fault in Report.
bool GapShowsMissing(TEnv& env, const TSetShape& shape, const std::string& folder,
                     const std::string& selected, TSetReport& report) {
  if (shape.CountChecked) return false;
  TPartSizeCheck gaps(shape, selected);
  std::optional<TSetFault> fault = gaps.CheckPresent(env, folder);
  if (!fault || fault->Instruction.find(" fehlt.") == std::string::npos) return false;
  report.Fault = fault;
  return true;
}

// The whole file, read as the parts of Total bytes, against the checksum
// files. True when it fits.
bool JudgeWhole(const TSetChecksums& sums, TSha256& wholeSha, TCrc32& wholeCrc, int64_t total,
                TSetReport& report) {
  const bool shaFits = sums.WholeHex.empty() || wholeSha.HexDigest() == sums.WholeHex;
  const bool crcFits = !sums.Crc || (wholeCrc.Value() == sums.Crc->Crc && total == sums.Crc->Size);
  const bool wholeRight = shaFits && crcFits;
  report.Whole = wholeRight ? TWholeState::Verified : TWholeState::Damaged;
  if (!wholeRight)
    report.WholeWhy = "Die Teile zusammen stimmen nicht mit " +
                      (shaFits ? sums.CrcName : sums.Sha256Name) + " überein.";
  return wholeRight;
}

}  // namespace

TSetReport VerifySet(TEnv& env, const std::string& memberPath) {
  TSetReport report;
  const std::string folder = ExtractFilePath(memberPath);
  const std::string selected = ExtractFileName(memberPath);
  const TSetChecksums sums = ReadSetChecksums(env, folder, selected);
  report.Unusable = sums.Unusable;
  report.UnusableText = UnusableText(sums);
  TSetShape shape;
  std::string named = RebuiltNameOfOtherSet(selected);
  const TDescriptorFacts facts = ReadFacts(env, memberPath, named);
  report.Fault = ShapeOfSet(env, folder, selected, facts, sums, shape);
  if (report.Fault) return report;
  report.CountChecked = shape.CountChecked;
  if (shape.ListIncomplete) report.IncompleteList = sums.Sha256Name;
  // Behind the highest part present there is nothing to read: a count far
  // beyond it is reported once, not part by part.
  const int64_t highest = HighestPartPresent(env, folder, selected);
  report.WholeName = named;
  if (sums.Crc) report.WholeName = sums.Crc->FileName;
  if (!sums.WholeName.empty()) report.WholeName = sums.WholeName;

  TPartSizeCheck sizes(shape, selected);
  TSha256 wholeSha;
  TCrc32 wholeCrc;
  std::vector<TDigest*> wholeDigests;
  if (!sums.WholeHex.empty()) wholeDigests.push_back(&wholeSha);
  if (sums.Crc) wholeDigests.push_back(&wholeCrc);
  bool allThere = true;
  bool allRight = true;
  bool eachListed = shape.Count > 0;
  int64_t total = 0;
  for (int64_t p = 1; p <= shape.Count; ++p) {
    const std::string name = SetPartName(selected, p);
    const std::string path = folder + name;
    const size_t index = static_cast<size_t>(p - 1);
    const std::string listed = index < sums.PartHex.size() ? sums.PartHex[index] : "";
    if (listed.empty()) eachListed = false;
    if (env.EntrySize(path) < 0 || !env.IsRegularFile(path)) {
      report.Parts.push_back({name, TPartState::Missing, "", -1, TChecksumVerdict::None});
      allThere = false;
      if (p > highest && p < shape.Count) {
        report.MissingThrough = SetPartName(selected, shape.Count);
        break;
      }
      continue;
    }
    TPartReport part = CheckPart(env, path, p, listed, sums.Sha256Name, sizes,
                                 allThere ? wholeDigests : std::vector<TDigest*>(), total);
    part.Name = name;
    if (part.State == TPartState::Damaged) allRight = false;
    report.Parts.push_back(part);
  }
  if (GapShowsMissing(env, shape, folder, selected, report)) allThere = false;
  const bool wholeRight =
      allThere && !wholeDigests.empty() && JudgeWhole(sums, wholeSha, wholeCrc, total, report);
  report.Proven = allThere && allRight && report.Whole != TWholeState::Damaged &&
                  (eachListed || wholeRight) && sums.Unusable.empty();
  report.AnyMissing = !allThere;
  report.AnyDamaged = !allRight || report.Whole == TWholeState::Damaged;
  return report;
}

TSetVerdict VerdictOf(const TSetReport& report) {
  if (report.AnyDamaged) return TSetVerdict::Damaged;
  if (report.AnyMissing) return TSetVerdict::Missing;
  if (report.Fault) return TSetVerdict::Contradicted;
  return report.Proven ? TSetVerdict::Proven : TSetVerdict::Unchecked;
}

}  // namespace kardomel
