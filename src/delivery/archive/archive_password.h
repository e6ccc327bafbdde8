// SPDX-License-Identifier: GPL-3.0-or-later
// The password of an archive as the bytes its encryption works on: AES-256
// takes the UTF-8 bytes, as 7-Zip and WinZip do; ZipCrypto takes
// Windows-1252, so that the archive opens with the same password in the
// Windows Explorer on the machines the parts travel to.
#pragma once

#include <optional>
#include <string>

#include "delivery/archive/zip_options.h"

namespace kardomel {

// The UTF-8 password as the bytes of Method; nullopt when ZipCrypto is asked
// for and a character has no place in Windows-1252, so the caller refuses it
// instead of changing it.
std::optional<std::string> ArchivePasswordBytes(const std::string& password,
                                                TZipEncryption method = TZipEncryption::ZipCrypto);

// True when ZipCrypto's Windows-1252 bytes of Password differ from its UTF-8
// bytes: unzip, 7z and Python's zipfile on Linux then read another password.
bool ZipCryptoPasswordDiffersOnLinux(const std::string& password);

}  // namespace kardomel
