// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split_set.h"

#include "engine/descriptor_text.h"
#include "engine/join_naming.h"
#include "engine/set_check.h"
#include "support/ansi.h"
#include "support/part_number.h"
#include "support/path_names.h"
#include "support/text_fields.h"
#include "support/utf8.h"

namespace kardomel {

std::string PartPath(const std::string& basePath, int32_t k) {
  return ChangeFileExt(basePath, "." + FormatPartNumber(k));
}

std::string FindMember(TEnv& env, const std::string& path, const std::string& ext) {
  std::string exact = ChangeFileExt(path, ext);
  if (env.EntryExists(exact)) return exact;
  const std::string folder = ExtractFilePath(exact);
  const std::string name = ExtractFileName(exact);
  const std::string stem = ChangeFileExt(name, "");
  std::vector<std::string> sameStem, otherStem;  // the entries named so in another case
  size_t otherSpelled = 0;  // entries whose stem differs from ours in case only
  for (const std::string& entry : env.ListFolder(folder)) {
    const std::string entryStem = ChangeFileExt(entry, "");
    const bool otherCase = entryStem != stem && SameTextAscii(entryStem, stem);
    if (otherCase) ++otherSpelled;
    if (SameTextAscii(entry, name)) (otherCase ? otherStem : sameStem).push_back(entry);
  }
  // Only the extension's case differs (film.kdm for film.KDM): the same set.
  if (sameStem.size() == 1) return folder + sameStem.front();
  // FILM.KDM is film's only when nothing else of that stem in another case
  // lies there: beside FILM.001 it is another set's, and taking it would
  // give film the other file's extension or judge it by the other's sums.
  if (sameStem.empty() && otherStem.size() == 1 && otherSpelled == 1)
    return folder + otherStem.front();
  return exact;
}

void WriteDescriptor(TEnv& env, const std::string& basePath, const std::string& sourceExt,
                     int32_t count, int64_t size) {
  std::string ext = sourceExt;
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  std::string text =
      Utf8ToAnsi(ext) + "\r\n" + std::to_string(count) + "\r\n" + std::to_string(size) + "\r\n";
  WriteStringToFile(env, ChangeFileExt(basePath, ".KDM"), text);
}

namespace {

// Control characters, and the invisible format characters that would let
// a name display as another (a right-to-left override turns "gpj.exe" around).
bool IsControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsUnicodeFormatCharacter(c);
}

}  // namespace

bool IsStorableExtension(const std::string& ext) {
  for (char32_t c : DecodeUtf8(ext)) {
    if (IsControlCharacter(c)) return false;
  }
  return Utf8ToAnsiExact(ext).has_value();
}

bool IsPlainExtension(const std::string& ext) {
  if (ext == "." || ext == "..") return false;
  // Checked byte by byte as well: the file system ends a name at a NUL
  // byte, whatever a decoder makes of the bytes around it.
  for (char c : ext) {
    if (c == '/' || c == '\0') return false;
  }
  for (char32_t c : DecodeUtf8(ext)) {
    if (IsControlCharacter(c)) return false;
  }
  return true;
}

std::optional<TDescriptor> ReadDescriptor(TEnv& env, TInteraction& ui,
                                          const std::string& memberPath) {
  // The file holds three short lines; a large file given by mistake must
  // not be loaded whole.
  constexpr size_t kMaxDescriptor = 64 * 1024;
  std::string bytes;
  if (!ReadFileToString(env, FindMember(env, memberPath, ".KDM"), kMaxDescriptor, bytes)) {
    // A set of another tool names its file in a .crc instead (ours also in
    // the .sha256), and the join takes the extension from there.
    if (ChecksumsNameTheFile(env, memberPath)) return std::nullopt;
    // So does the name of another tool's part (film.7z.001).
    if (!RebuiltNameOfOtherSet(ExtractFileName(memberPath)).empty()) return std::nullopt;
    ui.ShowMessageDialog(
        "Dateiendung unbekannt.",
        "Die KDM-Datei konnte nicht gelesen und deshalb die\rDateiendung für die "
        "Zieldatei nicht ermittelt werden.\rBitte geben Sie die Endung von Hand ein.",
        TMsgKind::Information, mbOK);
    return std::nullopt;
  }
  return ParseDescriptor(bytes);
}

void WriteRejoinScript(TEnv& env, const std::string& basePath, const std::string& webAddress,
                       const std::string& copyLines) {
  WriteStringToFile(env, ChangeFileExt(basePath, ".bat"), RejoinScriptText(webAddress, copyLines));
}

}  // namespace kardomel
