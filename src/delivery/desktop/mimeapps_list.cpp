// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/mimeapps_list.h"

#include <optional>
#include <sstream>
#include <vector>

namespace kardomel {
namespace {

constexpr const char* kSection = "[Default Applications]";

// Only blanks and tabs are trimmed; a line made only of these gives "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// getline drops each '\n' and a final '\n' adds no empty line, so "a\nb\n" and "a\nb" both give
// two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line gets a '\n', so the output always ends in one: "a\nb" comes back as "a\nb\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Any line whose first non-blank character is '[' counts as a header.
bool IsSectionHeader(const std::string& line) {
  const std::string trimmed = Trimmed(line);
  return !trimmed.empty() && trimmed.front() == '[';
}

// True when Line sets Key; Value receives what follows the '='.
bool SetsKey(const std::string& line, const std::string& key, std::string& value) {
  const size_t equals = line.find('=');
  // The key is compared after trimming and split at the first '=', so "  t = a;" sets "t" with
  // value "a;".
  if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != key) return false;
  value = Trimmed(line.substr(equals + 1));
  return true;
}

// The lines of the section, from the one after its header to the next
// header; both npos when there is no such section.
struct TRange {
  size_t Begin = std::string::npos;
  size_t End = std::string::npos;
};

// Only the first [Default Applications] section counts, and the next header of any kind ends it.
// Lines "[Added Associations]", "x=y", "[Default Applications]", "t=a;" give Begin 3 and End 4.
TRange FindSection(const std::vector<std::string>& lines) {
  TRange range;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsSectionHeader(lines[i])) continue;
    if (range.Begin != std::string::npos) {
      range.End = i;
      return range;
    }
    if (Trimmed(lines[i]) == kSection) range.Begin = i + 1;
  }
  if (range.Begin != std::string::npos) range.End = lines.size();
  return range;
}

}  // namespace

std::optional<std::string> DefaultApplicationLine(const std::string& text,
                                                  const std::string& mimeType) {
  const std::vector<std::string> lines = Lines(text);
  const TRange section = FindSection(lines);
  if (section.Begin == std::string::npos) return std::nullopt;
  std::string value;
  for (size_t i = section.Begin; i < section.End; ++i)
    if (SetsKey(lines[i], mimeType, value)) return lines[i];
  return std::nullopt;
}

std::string WithDefaultLine(const std::string& text, const std::string& mimeType,
                            const std::string& line) {
  std::vector<std::string> lines = Lines(text);
  TRange section = FindSection(lines);
  if (section.Begin == std::string::npos) {
    // A blank line separates the new section from non-blank text before it; an empty text gets
    // just the header and the line.
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back("");
    lines.push_back(kSection);
    lines.push_back(line);
    return Joined(lines);
  }
  // In place of the first line for the type; further ones go.
  size_t placed = std::string::npos;
  std::string value;
  // i advances only past a kept line; after an erase the next line has moved to i and End shrinks
  // by one.
  for (size_t i = section.Begin; i < section.End;) {
    if (!SetsKey(lines[i], mimeType, value)) {
      ++i;
    } else if (placed == std::string::npos) {
      lines[i] = line;
      placed = i++;
    } else {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      --section.End;
    }
  }
  if (placed != std::string::npos) return Joined(lines);
  // After the section's last line that is not blank.
  size_t at = section.End;
  while (at > section.Begin && Trimmed(lines[at - 1]).empty()) --at;
  // For a section "a=b", "", "" before the next header, the line goes right after "a=b", so the
  // blanks stay before the next header; an empty section takes the line at Begin.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
  return Joined(lines);
}

std::string WithDefaultApplication(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId) {
  // The desktop id is written with a trailing ';', as the list's values end.
  return WithDefaultLine(text, mimeType, mimeType + "=" + desktopId + ";");
}

bool HoldsAnyKey(const std::string& text) {
  for (const std::string& line : Lines(text)) {
    const std::string trimmed = Trimmed(line);
    // Any other line counts as a key, even one without '='.
    if (!trimmed.empty() && trimmed.front() != '#' && !IsSectionHeader(trimmed)) return true;
  }
  return false;
}

std::string WithoutDefaultApplication(const std::string& text, const std::string& mimeType,
                                      const std::string& desktopId) {
  std::vector<std::string> lines = Lines(text);
  const TRange section = FindSection(lines);
  if (section.Begin == std::string::npos) return text;
  bool changed = false;
  // Lines are only marked here and left out in one pass afterwards, so indexes stay valid during
  // the scan.
  std::vector<bool> drop(lines.size(), false);
  for (size_t i = section.Begin; i < section.End; ++i) {
    std::string value;
    if (!SetsKey(lines[i], mimeType, value)) continue;
    std::string kept;
    bool ours = false;
    std::istringstream ids(value);
    // The value is split on ';' and each id trimmed. With desktopId "k.desktop", "a.desktop;
    // k.desktop;" becomes "a.desktop;", and "k.desktop;" alone marks the line to drop.
    for (std::string id; std::getline(ids, id, ';');) {
      if (Trimmed(id) == desktopId)
        ours = true;
      else if (!Trimmed(id).empty())
        kept += Trimmed(id) + ";";
    }
    if (!ours) continue;
    changed = true;
    if (kept.empty())
      drop[i] = true;
    else
      lines[i] = mimeType + "=" + kept;
  }
  // When no line names desktopId, the original text comes back unchanged, which lets
  // GiveBackDefaultHandler's == comparison skip the write.
  if (!changed) return text;
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!drop[i]) out.push_back(lines[i]);
  return Joined(out);
}

}  // namespace kardomel
