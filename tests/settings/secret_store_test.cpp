// SPDX-License-Identifier: GPL-3.0-or-later
// The archive password in the desktop's secret service, run on a private
// session bus by with_session_bus.sh: once with an unlocked GNOME keyring,
// once with no secret service answering. An old scrambled password in the
// settings file is read once and moved; without a service it stays there.
#include "app/startup/secret_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/startup/settings.h"
#include "temp_folder.h"

namespace kardomel {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool KeyringRuns() { return getenv("KARDOMEL_TEST_KEYRING") != nullptr; }

TEST(SecretStore, ThePasswordMovesFromTheFileToTheSecretServiceWhereOneRuns) {
  if (getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
    GTEST_SKIP() << "runs on a private session bus (with_session_bus.sh)";
  TTempFolder dir;
  const std::string path = dir.Path() + "Kardomel.INI";
  TSettings old;
  old.Options.Zip.Password = "Grüße €";
  SaveSettings(path, old);  // as an older version left it: scrambled in the file
  ASSERT_EQ(FileText(path).find("EdtPsw=\n"), std::string::npos);

  const std::unique_ptr<TSecretStore> secrets = MakeSecretServiceStore(path);
  ASSERT_NE(secrets, nullptr);
  TSettings loaded;
  LoadSettings(path, true, loaded, secrets.get());
  EXPECT_EQ(loaded.Options.Zip.Password, "Grüße €");
  SaveSettings(path, loaded, secrets.get());
  const bool moved = FileText(path).find("EdtPsw=\n") != std::string::npos;
  EXPECT_EQ(moved, KeyringRuns());
  EXPECT_EQ(secrets->Load(), KeyringRuns() ? std::optional<std::string>("Grüße €") : std::nullopt);

  // Read back from wherever it went; a cleared password leaves nothing.
  TSettings again;
  LoadSettings(path, true, again, secrets.get());
  EXPECT_EQ(again.Options.Zip.Password, "Grüße €");
  again.Options.Zip.Password.clear();
  SaveSettings(path, again, secrets.get());
  EXPECT_EQ(secrets->Load(), std::nullopt);
  TSettings cleared;
  LoadSettings(path, true, cleared, secrets.get());
  EXPECT_EQ(cleared.Options.Zip.Password, "");
}

TEST(SecretStore, WithoutASessionBusThereIsNoStore) {
  const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = bus != nullptr ? bus : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(MakeSecretServiceStore("/tmp/Kardomel.INI"), nullptr);
  if (bus != nullptr) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

}  // namespace
}  // namespace kardomel
