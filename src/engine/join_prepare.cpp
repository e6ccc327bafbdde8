// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_prepare.h"

#include <optional>

#include "engine/join_naming.h"
#include "engine/selection.h"
#include "engine/set_check.h"
#include "engine/split_set.h"
#include "support/path_names.h"

namespace kardomel {

TJoinInput PrepareJoin(TEnv& env, TInteraction& ui, const std::string& path,
                       const std::string& typedExtension) {
  TJoinInput input;
  input.SourceFolder = ExtractFilePath(path);
  input.SelectedName = ExtractFileName(path);
  // A descriptor read supplies the extension, count and size. Setting DescriptorSize is what later
  // marks the descriptor as read (JoinedFileName passes its has_value on).
  if (std::optional<TDescriptor> descriptor = ReadDescriptor(env, ui, path)) {
    input.Extension = descriptor->Extension;
    input.PartCount = descriptor->Count;
    input.TotalSize = descriptor->Size;
    input.DescriptorSize = descriptor->Size;
  } else {
    // CountParts stands in for the missing descriptor. The typed extension is taken as given and
    // left unchecked here.
    const TPartCount parts = CountParts(env, path);
    input.PartCount = parts.Count;
    input.TotalSize = parts.Total;
    input.Extension = typedExtension;
  }
  return input;
}

std::string JoinedFileName(TEnv& env, const TJoinInput& input) {
  if (!input.OutputName.empty()) return input.OutputName;
  std::string extension = input.Extension;
  std::optional<std::string> named;
  // Checksum files are consulted only when nothing gave an extension. A descriptor's empty
  // extension means "no extension" and must not be overridden.
  if (extension.empty() && !input.DescriptorSize) {
    // As the join reads it: the .crc's file first, else the .sha256's.
    const TSetChecksums sums = ReadSetChecksums(env, input.SourceFolder, input.SelectedName);
    const std::string whole = sums.Crc ? sums.Crc->FileName : sums.WholeName;
    if (!whole.empty()) {
      const std::string ext = ExtractFileExt(whole);
      // "film.iso" gives named "iso". "README" gives an engaged but empty named, which still makes
      // the name known, so the base name is used as it stands.
      named = ext.empty() ? "" : ext.substr(1);
      extension = *named;
    }
  }
  if (!RebuiltNameKnown(input.SelectedName, extension, input.DescriptorSize.has_value(), named))
    return "";
  return RebuiltName(input.SelectedName, extension);
}

std::string JoinedFilePath(TEnv& env, const TJoinInput& input) {
  const std::string name = JoinedFileName(env, input);
  // The empty name passes through unchanged, so the caller can still tell that the name is not yet
  // known.
  return name.empty() ? "" : AddBackslash(JoinFolder(input)) + name;
}

}  // namespace kardomel
