// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 to code points and back, for the few helpers that work per character.
#pragma once

#include <string>

namespace kardomel {

// Code points of a UTF-8 text; an invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

// True for a Unicode format character (general category Cf, Unicode 15.1):
// invisible marks such as the soft hyphen, zero-width spaces and the
// bidirectional overrides that make a name read backwards from them on.
bool IsUnicodeFormatCharacter(char32_t c);

}  // namespace kardomel
