// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/windows_names.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kardomel {
namespace {

// Compares the stem after ASCII upper-casing. "aux" and "LPT0" match. "COM10" does not, because
// COM or LPT must be followed by exactly one digit.
bool IsDeviceName(std::string stem) {
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (stem == device) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '0' && stem[3] <= '9';
}

// The next code point of UTF-8 Text at At; a stray byte stands for itself.
char32_t NextCodePoint(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The lead byte alone decides the length, and continuation bytes are not checked. A sequence cut
  // off at the end of Text yields its lead byte and advances by one.
  const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (at + length > text.size() || length == 1) return byte(at++);
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. Example: C3 A9 gives (0x03 <<
  // 6) | 0x29 = 0xE9.
  char32_t point = lead & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) point = point << 6 | (byte(at + i) & 0x3F);
  at += length;
  return point;
}

// The letter case Windows folds for the letters of Latin, Greek and
// Cyrillic script; other characters are compared as they are.
char32_t Folded(char32_t c) {
  // Lower case maps to upper: Latin-1 0xE0 to 0xFE except 0xF7, and Greek without final sigma
  // 0x3C2, both minus 0x20. Cyrillic 0x430 to 0x44F is minus 0x20, and 0x450 to 0x45F is minus
  // 0x50. Example: 0xE9 becomes 0xC9.
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

std::u32string FoldedName(const std::string& name) {
  std::u32string folded;
  for (size_t at = 0; at < name.size();) folded += Folded(NextCodePoint(name, at));
  return folded;
}

}  // namespace

// Returns the first fault found in one path component, or an empty string when there is none.
// Bytes at or above 0x80 pass; the device check uses the part before the first dot, so "con.txt"
// fails.
std::string WindowsNameFault(const std::string& component) {
  for (unsigned char c : component) {
    if (c < 0x20) return "Steuerzeichen im Namen";
    if (std::string("<>:\"|?*\\").find(static_cast<char>(c)) != std::string::npos)
      return std::string("Zeichen ") + static_cast<char>(c) + " im Namen";
  }
  if (!component.empty() && (component.back() == '.' || component.back() == ' '))
    return "Punkt oder Leerzeichen am Ende des Namens";
  if (IsDeviceName(component.substr(0, component.find('.')))) return "reservierter Gerätename";
  return std::string();
}

std::vector<std::string> WindowsNameConflicts(const std::vector<TZipEntry>& entries) {
  std::vector<std::string> conflicts;
  // Every name and every folder above it, case folded, with its spelling.
  std::map<std::u32string, std::pair<std::string, bool>> seen;
  const auto note = [&](const std::string& name, bool folder) {
    auto [at, fresh] = seen.emplace(FoldedName(name), std::make_pair(name, folder));
    const auto& [spelled, wasFolder] = at->second;
    // Repeating the same spelling is silent, as with a folder noted once for each file inside it.
    // "Doc/a" and "doc/b" pass, because both "Doc" and "doc" are folders. A file "Read.me" and a
    // file "read.me" are reported.
    if (!fresh && spelled != name && !(folder && wasFolder))
      conflicts.push_back(spelled + " und " + name +
                          ": nur in Groß- und Kleinschreibung "
                          "verschieden");
  };
  for (const TZipEntry& entry : entries) {
    // The trailing slash is dropped so that a folder's last component is not empty.
    const std::string name = entry.IsFolder && entry.Name.ends_with('/')
                                 ? entry.Name.substr(0, entry.Name.size() - 1)
                                 : entry.Name;
    // Each prefix up to a slash is noted as a folder; the whole name counts as a folder only for a
    // folder entry. The walk ends when start passes the end.
    for (size_t start = 0, slash; start <= name.size(); start = slash + 1) {
      slash = std::min(name.find('/', start), name.size());
      const std::string fault = WindowsNameFault(name.substr(start, slash - start));
      if (!fault.empty()) {
        conflicts.push_back(name + ": " + fault);
        // Only the first faulty component of an entry is reported, and its deeper prefixes are not
        // noted.
        break;
      }
      note(name.substr(0, slash), slash < name.size() || entry.IsFolder);
    }
  }
  return conflicts;
}

}  // namespace kardomel
