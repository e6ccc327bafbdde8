// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/set_members.h"

#include <algorithm>

#include "engine/checksum_files.h"
#include "engine/descriptor_text.h"
#include "engine/rejoin_script.h"
#include "engine/shell_script.h"
#include "support/errors.h"
#include "support/oem_code_page.h"
#include "support/part_number.h"
#include "support/path_names.h"
#include "support/text_file.h"

namespace kardomel {
namespace {

// Members hold a few lines per part; a larger file is none, and reading only
// its beginning could make it look like one.
constexpr int64_t kMaxMemberFile = 1024 * 1024;

// Reads the file only when it is a regular file whose size is known and at most kMaxMemberFile.
// The result counts only when exactly that many bytes arrive, so a file that changes size between
// the size query and the read is refused.
bool ReadWhole(TEnv& env, const std::string& path, std::string& bytes) {
  if (!env.IsRegularFile(path)) return false;
  const int64_t size = env.EntrySize(path);
  if (size < 0 || size > kMaxMemberFile) return false;
  return ReadFileToString(env, path, static_cast<size_t>(kMaxMemberFile), bytes) &&
         static_cast<int64_t>(bytes.size()) == size;
}

// The text must have exactly three lines before parsing is tried. A parse error, a count outside 1
// to kMaxSetParts, or a negative size gives nullopt rather than an error.
std::optional<TNamedSet> ReadDescriptorFile(const std::string& path, const std::string& bytes) {
  if (SplitTextLines(bytes).size() != 3) return std::nullopt;
  TDescriptor descriptor;
  try {
    descriptor = ParseDescriptor(bytes);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
  if (descriptor.Count < 1 || descriptor.Count > kMaxSetParts || descriptor.Size < 0)
    return std::nullopt;
  TNamedSet named;
  const std::string name = ExtractFileName(path);
  // Part and whole names come from the descriptor's own file name. For example, "film.KDM" with
  // count 3 and Extension "mkv" gives film.001 to film.003 and "film.mkv". An empty Extension
  // gives just "film".
  for (int32_t p = 1; p <= descriptor.Count; ++p)
    named.Parts.push_back(ChangeFileExt(name, "." + FormatPartNumber(p)));
  named.Whole =
      ChangeFileExt(name, "") + (descriptor.Extension.empty() ? "" : "." + descriptor.Extension);
  named.Size = descriptor.Size;
  return named;
}

// Every line a checksum line: a file with notes or other lines is the user's.
std::optional<TNamedSet> ReadSha256(const std::string& bytes) {
  // Counts the non-empty lines, with a trailing CR stripped. If fewer lines parse as checksum
  // lines than there are lines, some line is something else and the file is refused. An empty file
  // is refused too.
  size_t lines = 0;
  for (std::string line : SplitLinesAtLf(bytes)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) ++lines;
  }
  const std::vector<TChecksumLine> parsed = ParseSha256File(bytes);
  if (lines == 0 || parsed.size() != lines) return std::nullopt;
  TNamedSet named;
  for (const TChecksumLine& line : parsed) named.Listed.push_back(line.Name);
  return named;
}

// The three lines and nothing else.
std::optional<TNamedSet> ReadCrc(const std::string& bytes) {
  // The .crc must parse, and it must also have exactly three non-empty lines, so a parsable file
  // with extra lines is refused.
  size_t lines = 0;
  for (const std::string& line : SplitTextLines(bytes)) {
    if (!line.empty()) ++lines;
  }
  const std::optional<TCrcFile> crc = ParseCrcFile(bytes);
  if (!crc || lines != 3) return std::nullopt;
  TNamedSet named;
  named.Whole = crc->FileName;
  named.Size = crc->Size;
  return named;
}

// The names between double quotes on one copy line, '%%' read as '%'.
std::vector<std::string> QuotedNames(const std::string& line) {
  // Takes each pair of double quotes in turn; an unmatched last quote ends the scan. "a%%b" yields
  // a%b, because the second percent sign is skipped. Each name is converted from the OEM code page
  // to UTF-8.
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = line.find('"', at)) != std::string::npos) {
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    std::string name;
    for (size_t i = at + 1; i < end; ++i) {
      name += line[i];
      if (line[i] == '%' && i + 1 < end && line[i + 1] == '%') ++i;
    }
    names.push_back(OemToUtf8(name));
    at = end + 1;
  }
  return names;
}

// The copy line in one piece, as scripts of earlier versions hold it.
std::string SingleCopyLine(const std::vector<std::string>& parts, const std::string& target) {
  // Example: parts x.001 and x.002 with target x.bin give copy /b "x.001" + "x.002" "x.bin"
  // followed by CRLF. Every percent sign is doubled, both in the parts and in the target.
  std::string line = "copy /b ";
  for (size_t i = 0; i < parts.size(); ++i) {
    line += i > 0 ? " + \"" : "\"";
    for (char c : parts[i]) line += c == '%' ? std::string("%%") : std::string(1, c);
    line += "\"";
  }
  std::string quotedTarget = "\"";
  for (char c : target) quotedTarget += c == '%' ? std::string("%%") : std::string(1, c);
  return line + " " + quotedTarget + "\"\r\n";
}

// Twelve fixed lines from "echo off" to "pause" (the version and the web
// address vary), then the copy lines, read back by writing them again.
std::optional<TNamedSet> ReadBatch(const std::string& bytes) {
  // Cuts the first twelve CRLF-ended lines. Fewer than twelve means the file is not a batch
  // member. Only the first and last of these lines are compared verbatim.
  size_t at = 0;
  std::vector<std::string> header;
  while (header.size() < 12) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return std::nullopt;
    header.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  if (header.front() != "echo off" || header.back() != "pause") return std::nullopt;
  const std::string copies = bytes.substr(at);
  TNamedSet named;
  // Each copy line needs at least a source and a target, and its last quoted name is taken as the
  // target. For example, a second line "a" + "a.003" "a" adds only a.003.
  for (const std::string& line : SplitLinesAtLf(copies)) {
    std::vector<std::string> names = QuotedNames(line);
    if (names.size() < 2) return std::nullopt;
    named.Whole = names.back();
    // A continuation line appends to the target, which it names first.
    const size_t first = named.Parts.empty() ? 0 : 1;
    named.Parts.insert(named.Parts.end(), names.begin() + static_cast<long>(first),
                       names.end() - 1);
  }
  if (named.Parts.empty()) return std::nullopt;
  for (const std::string& name : named.Parts)
    if (!IsScriptSafeName(name)) return std::nullopt;
  if (!IsScriptSafeName(named.Whole)) return std::nullopt;
  // The copy lines are regenerated from the names found and must match the file byte for byte.
  // Either the current multi-line form or the single-line form is accepted, so any hand edit makes
  // the file no member.
  const std::string written = Utf8ToOem(CopyLines(named.Parts, named.Whole));
  if (copies != written && copies != Utf8ToOem(SingleCopyLine(named.Parts, named.Whole)))
    return std::nullopt;
  return named;
}

// The name in a shell word './NAME' as ShellScriptText quotes it, read from
// At on; At moves behind it. False when no such word stands there.
bool ReadQuotedLocal(const std::string& text, size_t& at, std::string& name) {
  // Joins adjacent single-quoted pieces and \' escapes into one word, as a shell does. For
  // example, './a'\''b.001' gives the name a'b.001. An unterminated quote, an empty word or a word
  // not starting with ./ gives false.
  std::string word;
  bool any = false;
  while (at < text.size()) {
    if (text[at] == '\'') {
      const size_t end = text.find('\'', at + 1);
      if (end == std::string::npos) return false;
      word += text.substr(at + 1, end - at - 1);
      at = end + 1;
      any = true;
    } else if (text.compare(at, 2, "\\'") == 0) {
      word += '\'';
      at += 2;
    } else {
      break;
    }
  }
  if (!any || word.compare(0, 2, "./") != 0) return false;
  name = word.substr(2);
  return true;
}

// The text without its second line, which names the program version.
std::string WithoutVersionLine(const std::string& text) {
  // Fewer than two newlines, or a second line without the fixed comment prefix, leaves the text
  // unchanged. This way only that line is exempt from the comparison.
  const size_t first = text.find('\n');
  const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (second == std::string::npos) return text;
  const std::string line = text.substr(first + 1, second - first - 1);
  if (line.compare(0, 25, "# Setzt die mit Kardomel ") != 0) return text;
  return text.substr(0, first + 1) + text.substr(second + 1);
}

// The names the script holds, read back by writing the script again.
std::optional<TNamedSet> ReadShellScript(const std::string& bytes) {
  TNamedSet named;
  // The offsets 8, 15 and 6 are the lengths of the markers found just before them. Parts follow
  // the cat marker, each after a space, backslash, newline and two spaces. The first piece without
  // that continuation ends the part list.
  size_t at = bytes.find("\ntarget=");
  if (at == std::string::npos) return std::nullopt;
  at += 8;
  if (!ReadQuotedLocal(bytes, at, named.Whole)) return std::nullopt;
  at = bytes.find("{ opened=1; cat", at);
  if (at == std::string::npos) return std::nullopt;
  at += 15;
  const std::string next = " \\\n  ";
  while (bytes.compare(at, next.size(), next) == 0) {
    at += next.size();
    std::string part;
    if (!ReadQuotedLocal(bytes, at, part)) return std::nullopt;
    named.Parts.push_back(part);
  }
  if (named.Parts.empty()) return std::nullopt;
  std::string sums;
  // A sums= line is optional and leaves sums empty when absent. When present, it must hold a
  // quoted ./NAME word.
  if (size_t line = bytes.find("\nsums=", at); line != std::string::npos) {
    line += 6;
    if (!ReadQuotedLocal(bytes, line, sums)) return std::nullopt;
  }
  // The script is written again from the names read. It must be identical apart from the version
  // line, so the names are trusted only for a script exactly as ShellScriptText writes it.
  if (WithoutVersionLine(bytes) !=
      WithoutVersionLine(ShellScriptText(named.Parts, named.Whole, sums)))
    return std::nullopt;
  return named;
}

}  // namespace

// Returns "" for a value outside the enumeration.
const char* MemberExtension(TMemberKind kind) {
  switch (kind) {
    case TMemberKind::Descriptor:
      return ".KDM";
    case TMemberKind::Batch:
      return ".bat";
    case TMemberKind::ShellScript:
      return ".sh";
    case TMemberKind::Sha256:
      return ".sha256";
    case TMemberKind::Crc:
      return ".crc";
  }
  return "";
}

// Returns nullopt when the file cannot be read whole or does not match the layout expected for
// Kind.
std::optional<TNamedSet> ReadMemberFile(TEnv& env, const std::string& path, TMemberKind kind) {
  std::string bytes;
  if (!ReadWhole(env, path, bytes)) return std::nullopt;
  switch (kind) {
    case TMemberKind::Descriptor:
      return ReadDescriptorFile(path, bytes);
    case TMemberKind::Batch:
      return ReadBatch(bytes);
    case TMemberKind::ShellScript:
      return ReadShellScript(bytes);
    case TMemberKind::Sha256:
      return ReadSha256(bytes);
    case TMemberKind::Crc:
      return ReadCrc(bytes);
  }
  return std::nullopt;
}

// An empty set matches nothing.
bool NamesExactly(const TNamedSet& named, TMemberKind kind, const TSetNames& set) {
  if (set.Parts.empty()) return false;
  switch (kind) {
    case TMemberKind::Descriptor: {
      if (named.Parts.size() != set.Parts.size() || named.Size != set.Size) return false;
      // The extension as the descriptor gives it, on the set's own name.
      const std::string ownStem = ChangeFileExt(named.Parts.front(), "");
      // The descriptor's extension is applied to the set's own stem. For example, a descriptor
      // whose parts are old.001… and whose whole is old.mkv, compared with a set whose parts are
      // new.001…, needs the set's whole to be new.mkv.
      return ChangeFileExt(set.Parts.front(), "") + named.Whole.substr(ownStem.size()) == set.Whole;
    }
    case TMemberKind::Batch:
    case TMemberKind::ShellScript:
      return named.Parts == set.Parts && named.Whole == set.Whole;
    case TMemberKind::Sha256:
      // Every listed name must be the whole file or one of the parts, but not every part has to be
      // listed.
      return !named.Listed.empty() &&
             std::all_of(named.Listed.begin(), named.Listed.end(), [&](const std::string& name) {
               return name == set.Whole ||
                      std::find(set.Parts.begin(), set.Parts.end(), name) != set.Parts.end();
             });
    case TMemberKind::Crc:
      return named.Whole == set.Whole && named.Size == set.Size;
  }
  return false;
}

// Needs exactly three digits and an exact stem match. Any value from 1 to 999 is accepted here,
// with no kMaxSetParts bound. For example, "x.012" with stem "x" gives 12, and "x.000" gives 0.
int32_t PartNumberOf(const std::string& name, const std::string& stem) {
  if (ChangeFileExt(name, "") != stem) return 0;
  const std::string ext = ExtractFileExt(name);
  if (ext.size() != 4) return 0;
  int32_t n = 0;
  for (size_t i = 1; i < ext.size(); ++i) {
    if (ext[i] < '0' || ext[i] > '9') return 0;
    n = n * 10 + (ext[i] - '0');
  }
  return n >= 1 ? n : 0;
}

// Gives -1 in three cases: when Whole has another stem, when any entry of Parts is not a numbered
// part of the stem, or when a Listed entry has another stem. A Listed entry with the same stem but
// no number, such as the whole file's line, is passed over. For example, Listed {x.001, x.002,
// x.iso} with stem x gives 2.
int32_t HighestPartOfStem(const TNamedSet& named, const std::string& stem) {
  if (!named.Whole.empty() && ChangeFileExt(named.Whole, "") != stem) return -1;
  int32_t highest = 0;
  for (const std::vector<std::string>* names : {&named.Parts, &named.Listed}) {
    for (const std::string& name : *names) {
      if (const int32_t p = PartNumberOf(name, stem); p > 0) {
        highest = std::max(highest, p);
      } else if (names == &named.Parts || ChangeFileExt(name, "") != stem) {
        return -1;
      }
    }
  }
  return highest;
}

}  // namespace kardomel
