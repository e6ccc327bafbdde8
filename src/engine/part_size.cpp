// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/part_size.h"

#include "engine/size_text.h"
#include "support/numbers.h"

namespace kardomel {

const std::array<TSizePreset, 14> kSizePresets = {{
    {"3.5\" HD 1,44MB", 1456128},
    {"3.5\" HD 1,7MB", 1726300},
    {"E-Mail 1MB", 1048576},
    {"E-Mail 5MB", 5242880},
    {"E-Mail 10MB", 10485760},
    {"E-Mail 20MB", 20971520},
    {"ZIP 100", 104852200},
    {"120MB LS", 125826000},
    {"CDROM 650MB", 681572000},
    {"CDROM 700MB", 734000800},
    {"USB-Stick 1GB", 1073741824},
    {"USB-Stick 2GB", 2147483648},
    {"USB-Stick 4GB", 4294967296},
    {"DVDROM 4,7GB", 5046584000},
}};

// Matches the text exactly against each label in list order, case included; the first hit wins,
// and text that matches no label comes back unchanged.
std::string ResolvePresetLabel(const std::string& text) {
  for (const TSizePreset& preset : kSizePresets) {
    if (text == preset.Label) return std::to_string(preset.Bytes);
  }
  return text;
}

int64_t EvaluateSizeText(const std::string& text) {
  // A preset label is first turned into its digits, so "E-Mail 1MB" gives "1048576" and then
  // 1048576; text that is still no number falls back to 0.
  return StrToInt64Def(ResolvePresetLabel(text), 0);
}

int64_t CountFromSize(int64_t srcSize, int64_t size) {
  // Example: 10 bytes in parts of 4 give 2 + 1 = 3 parts, 8 bytes give exactly 2, and 0 bytes give
  // 0.
  return srcSize / size + (srcSize % size != 0 ? 1 : 0);
}

// The +1 makes Count parts always cover SrcSize: 10 bytes over 4 parts give 3 each, and 4 x 3 = 12
// >= 10.
int64_t SizeFromCount(int64_t srcSize, int64_t count) { return srcSize / count + 1; }

std::optional<int64_t> ParseSizeArgument(const std::string& text) {
  return ReadSizeText(text).Bytes;
}

}  // namespace kardomel
