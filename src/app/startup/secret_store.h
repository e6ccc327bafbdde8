// SPDX-License-Identifier: GPL-3.0-or-later
// Where the archive password is kept outside the settings file: the
// desktop's secret service (the GNOME keyring, KDE's wallet), which keeps
// it encrypted and hands it only to the user's own session.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kardomel {

class TSecretStore {
 public:
  virtual ~TSecretStore() = default;
  // The stored password; nullopt when none is stored or the service cannot
  // be reached.
  virtual std::optional<std::string> Load() = 0;
  // Stores Password, or removes it when it is empty; false when the service
  // cannot be reached (the caller then keeps it elsewhere).
  virtual bool Save(const std::string& password) = 0;
};

// The desktop's secret service, the password filed under the settings
// file's path; null when the program was built without libsecret or no
// session bus runs.
std::unique_ptr<TSecretStore> MakeSecretServiceStore(const std::string& settingsPath);

}  // namespace kardomel
