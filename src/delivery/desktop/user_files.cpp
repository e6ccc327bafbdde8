// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/user_files.h"

#include <cerrno>
#include <memory>

#include "support/errors.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// Writes in blocks of at most kCopyBufferSize and continues after partial writes. A write that
// puts nothing is reported as EFileError with ENOSPC, which Write catches.
void WriteAll(TStream64& stream, const std::string& path, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    const uint32_t block = left < kCopyBufferSize ? static_cast<uint32_t>(left) : kCopyBufferSize;
    const uint32_t put = stream.Write(bytes.data() + done, block);
    if (put == 0) throw EFileError("Datei kann nicht geschrieben werden", path, ENOSPC);
    done += put;
  }
}

std::string WithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

TUserFiles::TUserFiles(TEnv& env, TIntegrationRecord& record, std::string recordFolder)
    : env_(env), record_(record), recordFolder_(std::move(recordFolder)) {}

bool TUserFiles::Read(const std::string& path, std::string& content) {
  content.clear();
  if (!env_.EntryExists(path)) return true;
  // Reads at most 16u << 20 bytes, which is 16 MiB.
  return ReadFileToString(env_, path, 16u << 20, content);
}

bool TUserFiles::MakeFolders(const std::string& folder) {
  const std::string target = WithoutSlash(folder);
  // The search starts at 1 so the root slash is not a step. For "/a/b/" the target is "/a/b", and
  // the steps are "/a" and then the whole "/a/b" once find returns npos.
  for (size_t slash = target.find('/', 1);; slash = target.find('/', slash + 1)) {
    const std::string step = slash == std::string::npos ? target : target.substr(0, slash);
    const TEntryKind kind = env_.EntryKind(step);
    if (kind == TEntryKind::None) {
      try {
        env_.CreateFolder(step);
      } catch (const EKardomel&) {
        return false;
      }
      // Only folders made here are noted, so "off" never removes one that was there before.
      record_.CreatedFolders.push_back(step);
    } else if (kind != TEntryKind::Folder) {
      // Any other existing entry in the way, such as a file, blocks the path.
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool TUserFiles::Unchanged(const std::string& path, const std::string& content, uint32_t mode) {
  uint32_t permissions = 0;
  std::string existing;
  // Only the owner execute bit (0100) is compared, not the rest of the mode. An existing 0644 file
  // for mode 0755 therefore counts as changed even with equal content.
  return env_.IsRegularFile(path) && env_.GetPermissions(path, permissions) &&
         (permissions & 0100) == (mode & 0100) && Read(path, existing) && existing == content;
}

bool TUserFiles::Write(const std::string& path, const std::string& content, uint32_t mode) {
  if (Unchanged(path, content, mode)) return true;
  if (!MakeFolders(ExtractFilePath(path))) return false;
  std::string temp;
  try {
    {
      // The inner block closes the stream before the rename.
      std::unique_ptr<TStream64> stream = env_.CreateTempWithPermissions(path, mode, temp);
      WriteAll(*stream, temp, content);
    }
    // Renamed over the old one, so that a reader never sees half a file.
    env_.RenameEntry(temp, path, true);
  } catch (const EKardomel&) {
    // Temp stays empty when the temporary file was never created, so nothing is deleted then.
    if (!temp.empty()) env_.DeleteEntry(temp);
    return false;
  }
  return true;
}

bool TUserFiles::Put(const std::string& path, const std::string& content, uint32_t mode) {
  // A path the record already names is just rewritten, so a second "on" does not keep our own
  // earlier file aside as the user's.
  const bool known = record_.Created(path) || record_.KeptAt(path) != nullptr;
  if (!known) {
    if (!env_.EntryExists(path))
      record_.CreatedFiles.push_back(path);
    else if (Unchanged(path, content, mode))
      record_.CreatedFiles.push_back(path);  // ours from an integration without a record
    else if (!KeepAside(path))
      return false;
  }
  return Write(path, content, mode);
}

bool TUserFiles::KeepAside(const std::string& path) {
  if (!MakeFolders(recordFolder_)) return false;
  int number = 1;
  while (env_.EntryExists(recordFolder_ + std::to_string(number))) ++number;
  const std::string copy = std::to_string(number);
  if (!Move(path, recordFolder_ + copy)) return false;
  record_.KeptFiles.push_back({path, copy});
  return true;
}

bool TUserFiles::Move(const std::string& from, const std::string& to) {
  try {
    env_.RenameEntry(from, to, true);
    return true;
  } catch (const EFileError&) {
  }
  // Another file system: a copy with the same permission bits.
  std::string content;
  // This default is used when the permissions of From cannot be read.
  uint32_t permissions = kPrivatePermissions;
  env_.GetPermissions(from, permissions);
  // From is deleted only after the copy is written, so a failure leaves it in place.
  return env_.IsRegularFile(from) && Read(from, content) && Write(to, content, permissions) &&
         env_.DeleteEntry(from);
}

bool TUserFiles::GiveBack(const std::string& path, bool& changed) {
  changed = false;
  const TKeptFile* kept = record_.KeptAt(path);
  if (kept == nullptr) {
    // A file the record does not name as ours is the user's.
    if (!record_.Created(path)) return true;
    changed = env_.EntryExists(path);
    return Remove(path);
  }
  const std::string copy = recordFolder_ + kept->Copy;
  // Gone already: an earlier "off" gave it back and then stopped.
  if (!env_.EntryExists(copy)) return true;
  changed = true;
  if (!Move(copy, path)) return false;
  // The index comes from the pointer's offset in KeptFiles. The entry is erased only after a
  // successful move, so a failed move can be retried by a later "off".
  record_.KeptFiles.erase(record_.KeptFiles.begin() + (kept - record_.KeptFiles.data()));
  return true;
}

bool TUserFiles::Remove(const std::string& path) {
  // A path that does not exist counts as removed.
  return !env_.EntryExists(path) || env_.DeleteEntry(path);
}

void TUserFiles::RemoveEmptyFolder(const std::string& folder) {
  if (env_.EntryKind(folder) == TEntryKind::Folder && env_.ListFolder(folder).empty())
    env_.DeleteEntry(folder);
}

void TUserFiles::RemoveMadeFolders() {
  std::vector<std::string>& folders = record_.CreatedFolders;
  // Reverse order, because a parent was noted before the children made under it.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
    RemoveEmptyFolder(*folder);
  // Cleared even when some folders were not empty; those stay on disk but leave the record.
  folders.clear();
}

}  // namespace kardomel
