// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/set_check.h"

#include <algorithm>
#include <memory>

#include "engine/split_set.h"
#include "support/errors.h"
#include "support/part_number.h"
#include "support/path_names.h"
#include "support/text_fields.h"

namespace kardomel {
namespace {

// A checksum file holds one short line per part; more than this is no
// checksum file of ours.
constexpr size_t kMaxChecksumFile = 1024 * 1024;

// The part number Name has as a member of the set of SelectedName; 0 when
// it is no part of it.
int64_t PartNumberOf(const std::string& name, const std::string& selectedName) {
  if (ChangeFileExt(name, "") != ChangeFileExt(selectedName, "")) return 0;
  const std::string ext = ExtractFileExt(name);
  if (ext.size() < 4 || ext.size() > 5) return 0;
  int64_t n = 0;
  for (size_t i = 1; i < ext.size(); ++i) {
    if (ext[i] < '0' || ext[i] > '9') return 0;
    n = n * 10 + (ext[i] - '0');
  }
  // ".0042" names no part: leading zeros fill only up to three digits.
  const bool spelledAsPart = ext == "." + FormatPartNumber(static_cast<int32_t>(n));
  return n >= 1 && n <= kMaxSetParts && spelledAsPart ? n : 0;
}

std::string Bytes(int64_t n) { return std::to_string(n) + " Bytes"; }

// The size the last of Count parts of PartSize bytes has in a file of Size
// bytes (Size >= 0); nullopt when no such set exists: the last part would
// hold nothing or more than PartSize, or the parts before it alone exceed
// any size a file can have.
std::optional<int64_t> LastPartSize(int64_t size, int64_t count, int64_t partSize) {
  int64_t before = 0;
  if (count < 1 || partSize < 1 || __builtin_mul_overflow(count - 1, partSize, &before))
    return std::nullopt;
  const int64_t last = size - before;
  if (last < 1 || last > partSize) return std::nullopt;
  return last;
}

// Reads the checksum file at Path whole; false with the cause in Why when
// it cannot be read or is larger than any checksum file of a set.
bool ReadChecksumFile(TEnv& env, const std::string& path, std::string& bytes, std::string& why) {
  if (!env.IsRegularFile(path)) {
    why = "Sie ist keine gewöhnliche Datei.";
    return false;
  }
  bytes.clear();
  try {
    std::unique_ptr<TStream64> file = env.Open(path, TOpenMode::Read);
    char buffer[4096];
    for (uint32_t got; (got = file->Read(buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, got);
      if (bytes.size() > kMaxChecksumFile) {
        why = "Sie ist größer als " + std::to_string(kMaxChecksumFile / 1024) +
              " KiB und damit keine Prüfsummendatei eines Teilesatzes.";
        return false;
      }
    }
  } catch (const EKardomel& error) {
    why = std::string("Sie konnte nicht gelesen werden: ") + error.what();
    return false;
  }
  return true;
}

// Takes the lines of the .sha256 that name this set's parts or file.
void TakeSha256(const std::string& bytes, const std::string& selectedName,
                const std::string& fileName, TSetChecksums& sums) {
  const TSha256Listing listing = ReadSha256Listing(bytes);
  const std::string stem = ChangeFileExt(selectedName, "");
  for (const TChecksumLine& line : listing.Lines) {
    if (int64_t p = PartNumberOf(line.Name, selectedName); p > 0) {
      if (sums.PartHex.size() < static_cast<size_t>(p)) sums.PartHex.resize(static_cast<size_t>(p));
      sums.PartHex[static_cast<size_t>(p - 1)] = line.Hex;
    } else if (sums.WholeName.empty() && ChangeFileExt(line.Name, "") == stem) {
      sums.WholeName = line.Name;
      sums.WholeHex = line.Hex;
    }
  }
  const bool named = !sums.PartHex.empty() || !sums.WholeHex.empty();
  if (named) sums.Sha256Name = fileName;
  if (listing.FirstBadLine > 0)
    sums.Unusable.push_back({fileName, "Zeile " + std::to_string(listing.FirstBadLine) +
                                           " ist keine SHA-256-Prüfsummenzeile."});
  else if (listing.Lines.empty())
    sums.Unusable.push_back({fileName, "Sie enthält keine SHA-256-Prüfsumme."});
  else if (!named)
    sums.Unusable.push_back({fileName, "Sie nennt keine Datei dieses Teilesatzes."});
}

}  // namespace

int64_t HighestPartPresent(TEnv& env, const std::string& folder, const std::string& selectedName) {
  int64_t highest = 0;
  for (const std::string& name : env.ListFolder(AddBackslash(folder)))
    highest = std::max(highest, PartNumberOf(name, selectedName));
  return highest;
}

std::string UnusableText(const TSetChecksums& sums) {
  std::string text;
  for (const TUnusableFile& file : sums.Unusable) {
    if (!text.empty()) text += "\r";
    text += "Die Prüfsummendatei " + file.Name + " ist nicht verwendbar: " + file.Why;
  }
  return text;
}

std::string SetPartName(const std::string& selectedName, int64_t p) {
  return ChangeFileExt(selectedName, "." + FormatPartNumber(static_cast<int32_t>(p)));
}

TSetFault MissingPart(const std::string& partName, const std::string& why) {
  return {"Teildatei " + partName + " fehlt.", why + "\r" + kNothingJoined};
}

TSetFault DamagedPart(const std::string& partName, const std::string& why) {
  return {"Teildatei " + partName + " ist beschädigt.", why + "\r" + kNothingJoined};
}

TSetChecksums ReadSetChecksums(TEnv& env, const std::string& folder,
                               const std::string& selectedName) {
  TSetChecksums sums;
  const std::string member = AddBackslash(folder) + selectedName;
  std::string bytes, why;
  const std::string shaPath = FindMember(env, member, ".sha256");
  if (env.EntryExists(shaPath)) {
    if (ReadChecksumFile(env, shaPath, bytes, why))
      TakeSha256(bytes, selectedName, ExtractFileName(shaPath), sums);
    else
      sums.Unusable.push_back({ExtractFileName(shaPath), why});
  }
  const std::string crcPath = FindMember(env, member, ".crc");
  if (env.EntryExists(crcPath)) {
    if (ReadChecksumFile(env, crcPath, bytes, why)) sums.Crc = ParseCrcFile(bytes, why);
    if (sums.Crc)
      sums.CrcName = ExtractFileName(crcPath);
    else
      sums.Unusable.push_back({ExtractFileName(crcPath), why});
  }
  return sums;
}

bool ChecksumsNameTheFile(TEnv& env, const std::string& memberPath) {
  const TSetChecksums sums =
      ReadSetChecksums(env, ExtractFilePath(memberPath), ExtractFileName(memberPath));
  return sums.Crc.has_value() || !sums.WholeName.empty();
}

namespace {

// A descriptor's count and size as no split writes them: the numbers are
// refused before any arithmetic is done with them.
std::optional<TSetFault> DescriptorOutOfRange(const std::string& kdmName,
                                              const TDescriptorFacts& descriptor) {
  std::string why;
  if (descriptor.Count < 0 || descriptor.Count > kMaxSetParts)
    why = "Sie nennt " + std::to_string(descriptor.Count) + " Teile; ein Teilesatz hat 1 bis " +
          std::to_string(kMaxSetParts) + " Teile.";
  else if (*descriptor.Size < 0)
    why = "Sie nennt eine negative Größe (" + Bytes(*descriptor.Size) + ").";
  else if (descriptor.Count == 0 && *descriptor.Size != 0)
    why = "Sie nennt 0 Teile, aber " + Bytes(*descriptor.Size) + ".";
  if (why.empty()) return std::nullopt;
  return TSetFault{"Die KDM-Datei " + kdmName + " ist ungültig.", why + "\r" + kNothingJoined};
}

TSetFault CrcDoesNotFit(const TSetChecksums& sums, const std::string& why) {
  return {"Die Datei " + sums.CrcName + " passt nicht zum Teilesatz.",
          "Sie nennt " + Bytes(sums.Crc->Size) + why + "\r" + kNothingJoined};
}

}  // namespace

std::optional<TSetFault> ShapeOfSet(TEnv& env, const std::string& folder,
                                    const std::string& selectedName,
                                    const TDescriptorFacts& descriptor, const TSetChecksums& sums,
                                    TSetShape& shape) {
  shape = TSetShape();
  const std::string kdmName =
      ExtractFileName(FindMember(env, AddBackslash(folder) + selectedName, ".KDM"));
  const int64_t listed = static_cast<int64_t>(sums.PartHex.size());
  shape.Listed = listed;
  auto present = [&](int64_t p) {
    return env.EntrySize(AddBackslash(folder) + SetPartName(selectedName, p)) >= 0;
  };
  auto stale = [&](const std::string& says, const std::string& other) {
    return TSetFault{"Die KDM-Datei " + kdmName + " passt nicht zum Teilesatz.",
                     "Sie nennt " + says + ", " + other +
                         ".\rVermutlich stammt sie von einer früheren Teilung einer Datei "
                         "gleichen Namens.\r" +
                         kNothingJoined};
  };
  if (descriptor.Size) {
    if (std::optional<TSetFault> fault = DescriptorOutOfRange(kdmName, descriptor)) return fault;
    // A list that ends early while the next part lies there is incomplete;
    // one that ends where the parts end contradicts the descriptor.
    if (listed > descriptor.Count ||
        (listed > 0 && listed < descriptor.Count && !present(listed + 1)))
      return stale(std::to_string(descriptor.Count) + " Teile",
                   sums.Sha256Name + " nennt " + std::to_string(listed) + " Teile");
    if (sums.Crc && sums.Crc->Size != *descriptor.Size)
      return stale(Bytes(*descriptor.Size), sums.CrcName + " nennt " + Bytes(sums.Crc->Size));
    shape.Count = descriptor.Count;
    shape.CountChecked = true;
    shape.ListIncomplete = listed > 0 && listed < descriptor.Count;
    shape.Size = descriptor.Size;
    shape.SizeSource = kdmName;
    return std::nullopt;
  }
  const int64_t counted = std::clamp<int64_t>(descriptor.Count, 0, kMaxSetParts);
  shape.Count = counted;
  if (sums.Crc) {
    shape.Size = sums.Crc->Size;
    shape.SizeSource = sums.CrcName;
    const std::string ext = ExtractFileExt(sums.Crc->FileName);
    shape.NamedExtension = ext.empty() ? "" : ext.substr(1);
    // The part size is part 1's; the count follows from the size.
    const std::string first = SetPartName(selectedName, 1);
    const int64_t partSize = env.EntrySize(AddBackslash(folder) + first);
    if (partSize > 0) {
      const int64_t count = sums.Crc->Size == 0 ? 1 : (sums.Crc->Size - 1) / partSize + 1;
      if (count > kMaxSetParts)
        return CrcDoesNotFit(sums, "; mit " + first + " von " + Bytes(partSize) +
                                       " wären das mehr als " + std::to_string(kMaxSetParts) +
                                       " Teile.");
      if (listed > count)
        return CrcDoesNotFit(sums, "; mit " + first + " von " + Bytes(partSize) + " sind das " +
                                       std::to_string(count) + " Teile, " + sums.Sha256Name +
                                       " nennt aber " + std::to_string(listed) + ".");
      shape.Count = count;
      shape.CountChecked = true;
      shape.ListIncomplete = listed > 0 && listed < count;
    }
  }
  if (listed > 0 && !shape.CountChecked) {
    // Parts counted beyond the list are members too; only a line for the
    // whole file can then show that the count is right.
    shape.Count = std::max(listed, counted);
    shape.ListIncomplete = counted > listed;
    shape.CountChecked = !shape.ListIncomplete || !sums.WholeHex.empty();
  }
  if (!shape.NamedExtension && !sums.WholeName.empty()) {
    const std::string ext = ExtractFileExt(sums.WholeName);
    shape.NamedExtension = ext.empty() ? "" : ext.substr(1);
  }
  return std::nullopt;
}

TSetFault TPartSizeCheck::WrongSize(int64_t p, int64_t size, int64_t expected,
                                    bool fromFile) const {
  std::string why = "Sie ist " + Bytes(size) + " groß, erwartet wurden " + Bytes(expected);
  if (fromFile) {
    why += " nach " + shape_.SizeSource + ".";
  } else if (p < shape_.Count) {
    why += " wie bei " + SetPartName(selectedName_, 1) +
           ": nur der letzte Teil eines "
           "Teilesatzes ist kleiner, und ihr folgt noch " +
           SetPartName(selectedName_, p + 1) + ".";
  } else {
    why += ".";
  }
  return DamagedPart(SetPartName(selectedName_, p), why);
}

std::optional<TSetFault> TPartSizeCheck::CheckPart(int64_t p, int64_t size) {
  const int64_t count = shape_.Count;
  if (count <= 0 || p < 1 || p > count) return std::nullopt;
  const bool sized = shape_.Size.has_value();
  if (count == 1) {
    if (sized && size != *shape_.Size) return WrongSize(p, size, *shape_.Size, true);
    return std::nullopt;
  }
  if (p == 1) {
    if (size <= 0)
      return DamagedPart(SetPartName(selectedName_, 1),
                         "Sie ist leer, obwohl weitere Teile folgen.");
    if (sized) {
      // Parts of this size cannot make that count and size: the file that
      // gave them is the odd one out.
      if (!LastPartSize(*shape_.Size, count, size)) {
        const bool kdm = SameTextAscii(ExtractFileExt(shape_.SizeSource), ".KDM");
        return TSetFault{std::string(kdm ? "Die KDM-Datei " : "Die Datei ") + shape_.SizeSource +
                             " passt nicht zum Teilesatz.",
                         "Sie nennt " + std::to_string(count) + " Teile und " +
                             Bytes(*shape_.Size) + "; mit " + SetPartName(selectedName_, 1) +
                             " von " + Bytes(size) + " ergibt das keinen Teilesatz.\r" +
                             kNothingJoined};
      }
    }
    partSize_ = size;
    return std::nullopt;
  }
  if (partSize_ == 0) return std::nullopt;
  if (p < count) {
    if (size != partSize_) return WrongSize(p, size, partSize_, false);
    return std::nullopt;
  }
  if (sized) {
    const int64_t last = LastPartSize(*shape_.Size, count, partSize_).value_or(-1);
    if (size != last) return WrongSize(p, size, last, true);
  } else if (size < 1 || size > partSize_) {
    return DamagedPart(SetPartName(selectedName_, p),
                       "Sie ist " + Bytes(size) + " groß; als letzter Teil müsste sie 1 bis " +
                           Bytes(partSize_) + " haben wie " + SetPartName(selectedName_, 1) + ".");
  }
  return std::nullopt;
}

std::optional<TSetFault> TPartSizeCheck::CheckPresent(TEnv& env, const std::string& folder) {
  const int64_t highest = HighestPartPresent(env, folder, selectedName_);
  const int64_t last = std::max(shape_.Count, highest);
  for (int64_t p = 1; p <= last; ++p) {
    const std::string path = AddBackslash(folder) + SetPartName(selectedName_, p);
    const int64_t size = env.EntrySize(path);
    if (size < 0) {
      // Parts lie on a medium in number order; one missing before a later
      // one cannot come with the next disk.
      if (highest > p)
        return MissingPart(SetPartName(selectedName_, p),
                           "Es liegen Teile mit höherer Nummer bis " +
                               SetPartName(selectedName_, highest) + " vor.");
      break;
    }
    if (p > shape_.Count) break;
    if (std::optional<TSetFault> fault = CheckPart(p, size)) return fault;
  }
  return std::nullopt;
}

}  // namespace kardomel
