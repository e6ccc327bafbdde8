// SPDX-License-Identifier: GPL-3.0-or-later
// How the selection is packed into an archive before a split: the options
// of the dialog's tab "Zip", as one plain value the archive step takes.
#pragma once

#include <string>

namespace kardomel {

// How a password protects the entries: AES-256 as WinZip defines it (AE-2,
// with the password's UTF-8 bytes), or the old ZipCrypto that a known-
// plaintext attack breaks but the Windows Explorer still opens (with the
// password's Windows-1252 bytes).
enum class TZipEncryption { Aes256, ZipCrypto };

// The encryption's name in the settings file and on the command line
// ("aes256", "zipcrypto"), and back; Fallback for a name of neither.
inline const char* ZipEncryptionName(TZipEncryption encryption) {
  return encryption == TZipEncryption::ZipCrypto ? "zipcrypto" : "aes256";
}
inline TZipEncryption ZipEncryptionOf(const std::string& name, TZipEncryption fallback) {
  if (name == "aes256") return TZipEncryption::Aes256;
  if (name == "zipcrypto") return TZipEncryption::ZipCrypto;
  return fallback;
}

struct TZipOptions {
  bool HighCompression = false;  // "Hohe Kompression", else "Niedrige Kompression"
  bool StorePaths = true;        // "Pfade speichern"
  bool Sfx = false;              // "Selbstauspackendes EXE-Archiv erstellen"
  bool Encrypt = false;          // "Archiv mit Passwort schützen"
  std::string Password;          // the archive password, in plain
  TZipEncryption Encryption = TZipEncryption::Aes256;

  bool operator==(const TZipOptions&) const = default;
};

}  // namespace kardomel
