// SPDX-License-Identifier: GPL-3.0-or-later
// The secret store on libsecret, synchronous: the password is asked for at
// start and stored at the end, when waiting a moment is no harm.
#include <libsecret/secret.h>
#include <stdlib.h>

#include "app/startup/secret_store.h"

namespace kardomel {
namespace {

const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = {
      "de.kardomel.ArchivePassword",
      SECRET_SCHEMA_NONE,
      {{"settings", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

class TSecretServiceStore : public TSecretStore {
 public:
  explicit TSecretServiceStore(std::string settingsPath) : path_(std::move(settingsPath)) {}

  std::optional<std::string> Load() override {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "settings",
                                               path_.c_str(), nullptr);
    if (error != nullptr) g_error_free(error);
    if (found == nullptr) return std::nullopt;
    std::string password = found;
    secret_password_free(found);
    return password;
  }

  bool Save(const std::string& password) override {
    GError* error = nullptr;
    if (password.empty())
      secret_password_clear_sync(PasswordSchema(), nullptr, &error, "settings", path_.c_str(),
                                 nullptr);
    else
      secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, "Kardomel: Passwort",
                                 password.c_str(), nullptr, &error, "settings", path_.c_str(),
                                 nullptr);
    const bool stored = error == nullptr;
    if (error != nullptr) g_error_free(error);
    return stored;
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<TSecretStore> MakeSecretServiceStore(const std::string& settingsPath) {
  // Without a session bus libsecret would try to start one; there is no
  // secret service to reach then.
  const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return nullptr;
  return std::make_unique<TSecretServiceStore>(settingsPath);
}

}  // namespace kardomel
