// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/archive_password.h"

#include <algorithm>

#include "support/ansi.h"

namespace kardomel {

std::optional<std::string> ArchivePasswordBytes(const std::string& password,
                                                TZipEncryption method) {
  if (method == TZipEncryption::Aes256) return password;
  return Utf8ToAnsiExact(password);
}

bool ZipCryptoPasswordDiffersOnLinux(const std::string& password) {
  // ASCII is the same in both; every other character is encoded differently.
  return std::any_of(password.begin(), password.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace kardomel
