// SPDX-License-Identifier: GPL-3.0-or-later
// Whether an existing archive opens with the password of this run, so that
// an update never leaves an archive whose entries need different passwords.
#pragma once

#include <zip.h>

#include <string>

#include "delivery/archive/zip_options.h"

namespace kardomel {

// libzip's code of Encryption.
zip_uint16_t EncryptionMethod(TZipEncryption encryption);

// True when every file entry of Archive is encrypted exactly when Password
// is not empty, and then with Method, and the smallest encrypted entry
// decrypts with Password and passes its check (its CRC, or for AES its
// authentication code).
bool ArchiveOpensWithPassword(zip_t* archive, const std::string& password, zip_uint16_t method);

}  // namespace kardomel
