// SPDX-License-Identifier: GPL-3.0-or-later
// Built without libsecret: the password stays in the settings file.
#include "app/startup/secret_store.h"

namespace kardomel {

std::unique_ptr<TSecretStore> MakeSecretServiceStore(const std::string&) { return nullptr; }

}  // namespace kardomel
