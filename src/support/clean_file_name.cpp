// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/clean_file_name.h"

#include "support/path_names.h"
#include "support/utf8.h"

namespace kardomel {

namespace {

// Keeps the seven code points the header names before the range test, which would otherwise drop
// them with the rest of 0x7B..0xFF; every code point above 0xFF is kept.
bool IsRemovedFromFileName(char32_t c) {
  switch (c) {
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
    case 0xE4:
    case 0xF6:
    case 0xFC:
      return false;
    default:
      break;
  }
  return c <= 0x1F || (c >= 0x21 && c <= 0x27) || c == 0x2A || c == 0x2C || c == 0x2F ||
         (c >= 0x3A && c <= 0x40) || c == 0x5C || c == 0x5E || c == 0x60 ||
         (c >= 0x7B && c <= 0xFF);
}

}  // namespace

std::string CleanFileName(const std::string& text, const std::string& extension) {
  std::u32string kept;
  for (char32_t c : DecodeUtf8(text)) {
    if (!IsRemovedFromFileName(c)) kept.push_back(c);
  }
  // Cuts at 255 code points, not bytes, so the UTF-8 result can be longer than 255 bytes.
  if (kept.size() > 255) kept.resize(255);
  std::string name = kept.empty() ? std::string("unbenannt") : EncodeUtf8(kept);
  return ChangeFileExt(name, extension);
}

}  // namespace kardomel
