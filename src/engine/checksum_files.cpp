// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/checksum_files.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "support/numbers.h"
#include "support/text_file.h"

namespace kardomel {
namespace {

bool NeedsEscape(const std::string& name) {
  // These are the only three characters that make a name escaped; tabs and every other byte are
  // written as they are.
  return name.find_first_of("\\\n\r") != std::string::npos;
}

std::string Escaped(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// False when Escaped holds a backslash that starts no known escape.
bool Unescape(const std::string& escaped, std::string& name) {
  name.clear();
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      name += escaped[i];
      continue;
    }
    // A backslash at the very end, as in "name\", fails.
    if (++i >= escaped.size()) return false;
    switch (escaped[i]) {
      case '\\':
        name += '\\';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      // Any other escape, such as "\t", is refused rather than kept as it is.
      default:
        return false;
    }
  }
  return true;
}

bool IsHex64(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    // isxdigit accepts both letter cases; Lower makes the stored digits lower case afterwards.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 127 out of tolower as negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string FormatSha256File(const std::vector<TChecksumLine>& lines) {
  std::string out;
  for (const TChecksumLine& line : lines) {
    if (NeedsEscape(line.Name))
      out += "\\" + line.Hex + "  " + Escaped(line.Name) + "\n";
    else
      out += line.Hex + "  " + line.Name + "\n";
  }
  return out;
}

namespace {

// Hex digits, a blank and a blank or '*' for the mode, then the name.
bool ReadGnuLine(const std::string& line, bool escaped, TChecksumLine& entry) {
  // 67 is the 64 hex digits, the blank, the mode character and at least one name character, so an
  // empty name is refused.
  if (line.size() < 67 || !IsHex64(line.substr(0, 64)) || line[64] != ' ' ||
      (line[65] != ' ' && line[65] != '*'))
    return false;
  entry.Hex = Lower(line.substr(0, 64));
  if (escaped) return Unescape(line.substr(66), entry.Name);
  entry.Name = line.substr(66);
  return true;
}

// "SHA256 (name) = hex": the name ends at the last ") = ", since the hex
// digits after it hold no parenthesis.
bool ReadBsdLine(const std::string& line, bool escaped, TChecksumLine& entry) {
  static const std::string kStart = "SHA256 (";
  static const std::string kEnd = ") = ";
  // tail is 68, ") = " plus 64 digits; the length test also asks for the start and a name of at
  // least one character.
  const size_t tail = kEnd.size() + 64;
  if (line.size() < kStart.size() + 1 + tail || line.compare(0, kStart.size(), kStart) != 0 ||
      line.compare(line.size() - tail, kEnd.size(), kEnd) != 0 ||
      !IsHex64(line.substr(line.size() - 64)))
    return false;
  entry.Hex = Lower(line.substr(line.size() - 64));
  // The name runs up to the last ") = ", so "SHA256 (a) = b) = <hex>" gives the name "a) = b".
  const std::string name = line.substr(kStart.size(), line.size() - tail - kStart.size());
  if (escaped) return Unescape(name, entry.Name);
  entry.Name = name;
  return true;
}

bool IsBlankOrComment(const std::string& line) {
  // Only a '#' in the first column starts a comment; "  # x" is neither blank nor a checksum line
  // and counts as bad.
  if (!line.empty() && line[0] == '#') return true;
  // Because CR counts as blank, an empty CR LF line is passed over too.
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

TSha256Listing ReadSha256Listing(const std::string& bytes) {
  TSha256Listing listing;
  size_t number = 0;
  for (std::string line : SplitLinesAtLf(bytes)) {
    ++number;
    if (IsBlankOrComment(line)) continue;
    // A file edited on Windows ends its lines in CR LF; a name that really
    // ends in CR is written escaped.
    if (line.back() == '\r') line.pop_back();
    const bool escaped = line[0] == '\\';
    if (escaped) line.erase(0, 1);
    TChecksumLine entry;
    // A BSD line never passes as GNU, because its first 64 characters start with "SHA256 (" and
    // are therefore not all hex digits.
    if (ReadGnuLine(line, escaped, entry) || ReadBsdLine(line, escaped, entry)) {
      listing.Lines.push_back(entry);
    } else if (listing.FirstBadLine == 0) {
      listing.FirstBadLine = number;
    }
  }
  return listing;
}

std::vector<TChecksumLine> ParseSha256File(const std::string& bytes) {
  // The number of the first bad line is dropped here.
  return ReadSha256Listing(bytes).Lines;
}

std::string FormatCrcFile(const TCrcFile& crc) {
  char hex[9];
  // Nine chars hold eight digits and the NUL; %08X pads with zeros, so 0x1A becomes "0000001A".
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(crc.Crc));
  return "filename=" + crc.FileName + "\r\nsize=" + std::to_string(crc.Size) + "\r\ncrc32=" + hex +
         "\r\n";
}

std::optional<TCrcFile> ParseCrcFile(const std::string& bytes) {
  std::string why;
  return ParseCrcFile(bytes, why);
}

std::optional<TCrcFile> ParseCrcFile(const std::string& bytes, std::string& why) {
  std::optional<std::string> name, size, crc;
  for (const std::string& line : SplitTextLines(bytes)) {
    // A line without '=' is ignored; the value keeps everything after the first '=', so
    // "filename=a=b" gives "a=b".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Keys are compared without regard to case; values are neither trimmed nor changed in case.
    const std::string key = Lower(line.substr(0, equals));
    const std::string value = line.substr(equals + 1);
    // When a key appears twice, its last value wins.
    if (key == "filename")
      name = value;
    else if (key == "size")
      size = value;
    else if (key == "crc32")
      crc = value;
  }
  // The keys are checked in this fixed order, so Why names the first one missing among filename,
  // size and crc32.
  for (const auto& [value, key] :
       {std::pair{&name, "filename="}, std::pair{&size, "size="}, std::pair{&crc, "crc32="}}) {
    if (!value->has_value()) {
      why = std::string("Die Zeile ") + key + " fehlt.";
      return std::nullopt;
    }
  }
  // Why is set before each group of checks, so whichever nullopt follows carries the matching
  // sentence; it is cleared only on success.
  why =
      "Der Dateiname nach filename= ist leer, führt in einen anderen Ordner oder enthält "
      "ein Steuerzeichen.";
  if (name->empty() || *name == "." || *name == "..") return std::nullopt;
  for (char c : *name) {
    // A name from another machine's file never leads into another folder
    // and holds no control character (the line ends above were one).
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  TCrcFile result;
  result.FileName = *name;
  // Any negative result, including the default -1 passed here, is refused below.
  result.Size = StrToInt64Def(*size, -1);
  why = "Die Größe nach size= ist keine Anzahl von Bytes.";
  if (result.Size < 0 || size->empty()) return std::nullopt;
  why = "Die Prüfsumme nach crc32= besteht nicht aus 1 bis 8 Hexadezimalziffern.";
  // At most 8 digits of 4 bits each fit the 32-bit value, so the sum below cannot overflow.
  if (crc->empty() || crc->size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : *crc) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Digits accumulate in base 16; for example, "1a" gives 1 × 16 + 10 = 26.
    value = value * 16 +
            static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                      ? c - '0'
                                      : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  result.Crc = value;
  why.clear();
  return result;
}

}  // namespace kardomel
