// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/mail/send_folder.h"

#include <cstring>
#include <ctime>

#include "support/path_names.h"

namespace kardomel {

// The folder is created by Env's CreateUniqueFolder under the temporary folder. The trailing '/'
// lets callers append part names to the result directly.
std::string MakeSendFolder(TEnv& env) {
  return env.CreateUniqueFolder(AddBackslash(env.TempDir()) + kSendFolderPrefix) + "/";
}

namespace {

// A send folder's name is the prefix followed by exactly six characters, so "kardomel-send-a1b2c3"
// matches while "kardomel-send-" or any longer name does not.
bool IsSendFolderName(const std::string& name) {
  const size_t prefix = std::strlen(kSendFolderPrefix);
  return name.size() == prefix + 6 && name.compare(0, prefix, kSendFolderPrefix) == 0;
}

}  // namespace

// Each subfolder is emptied first, depth first, before its own entry is deleted. Failures inside
// the tree are passed over, so the result reports only on Folder itself.
bool RemoveFolderTree(TEnv& env, const std::string& folder) {
  const std::string path = AddBackslash(folder);
  for (const std::string& name : env.ListFolder(path)) {
    if (env.IsFolder(path + name))
      RemoveFolderTree(env, path + name);
    else
      env.DeleteEntry(path + name);
  }
  // Trailing slashes are stripped so that the folder itself is deleted, though a lone "/" is kept.
  // A folder already gone also counts as removed.
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  return env.DeleteEntry(bare) || !env.EntryExists(bare);
}

int RemoveStaleSendFolders(TEnv& env, int64_t nowSeconds) {
  const std::string temp = AddBackslash(env.TempDir());
  int removed = 0;
  for (const std::string& name : env.ListFolder(temp)) {
    if (!IsSendFolderName(name)) continue;
    const std::string path = temp + name;
    // A link named like a send folder is not ours to follow.
    const int64_t modified = env.OwnFolderModified(path);
    // A negative time means the entry is not a folder of this user. A folder exactly at the
    // lifetime is kept; only strictly older ones go.
    if (modified < 0 || nowSeconds - modified <= kSendFolderLifetimeSeconds) continue;
    if (RemoveFolderTree(env, path)) ++removed;
  }
  return removed;
}

int RemoveStaleSendFolders(TEnv& env) {
  return RemoveStaleSendFolders(env, static_cast<int64_t>(std::time(nullptr)));
}

// Each replaced byte, or two-byte C1 pair, becomes one '_', so the result is never longer than
// Name. For example, "a,b" plus a tab becomes "a_b_".
std::string MailSafeName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // The C1 controls U+0080 to U+009F, in UTF-8 the pairs C2 80 to C2 9F.
    const bool c1 = byte == 0xC2 && i + 1 < name.size() &&
                    (static_cast<unsigned char>(name[i + 1]) & 0xE0) == 0x80;
    if (byte < 0x20 || byte == 0x7F || c1 || name[i] == ',' || name[i] == '\'' || name[i] == '\\') {
      out += '_';
      // Skips the second byte of the C1 pair, which the single '_' already stands for.
      if (c1) ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

}  // namespace kardomel
