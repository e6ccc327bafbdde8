// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the engine asks of the operating system, behind one interface
// that tests replace: opening, creating and renaming files, free space,
// drive kind, the temporary folder, folder listings, deletion and time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/stream64.h"

namespace kardomel {

// Identity of a file on its file system; equal ids mean the same file, even
// under two names, and a file on another medium never has the same id.
struct TFileId {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const TFileId&) const = default;
};

// Size and last change of a file, to notice a source that changes while it
// is read: equal stamps before and after mean the bytes read were one state.
struct TFileStamp {
  int64_t Size = -1;
  int64_t ModifiedNanos = 0;  // modification time, nanoseconds since the epoch
  int64_t ChangedNanos = 0;   // status change time (catches a restored mtime)
  bool operator==(const TFileStamp&) const = default;
};

// What an entry is, with links followed (see TEnv::EntryKind).
enum class TEntryKind {
  None,          // nothing there
  File,          // a regular file
  Folder,        // a folder
  Other,         // a device: nothing to read as a file's content
  Pipe,          // a named pipe (FIFO): reading it would wait for a writer
  Socket,        // a socket
  DanglingLink,  // a symbolic link that leads nowhere
  LinkLoop,      // symbolic links that lead back to themselves
};

class TEnv {
 public:
  virtual ~TEnv() = default;

  // The real system. Never null; lives for the whole run.
  static TEnv* Default();

  // A stream on the file, opened as Mode says (see TOpenMode). Raises
  // EFileError naming the file and the reason.
  virtual std::unique_ptr<TStream64> Open(const std::string& path, TOpenMode mode) = 0;
  // A fresh, empty file in Target's folder under a temporary name that tells
  // whose it is, for a file that must appear under Target only when complete.
  // TempPath receives its path. The file stays marked as in use while the
  // stream is open; temporary files of Target that no open stream holds any
  // more (left by a killed run) are removed first. Raises EFileError.
  virtual std::unique_ptr<TStream64> CreateTempFor(const std::string& target,
                                                   std::string& tempPath) = 0;
  // Gives the file From the name To in one step, replacing an existing To
  // only when Replace is true. Raises EFileError (code EEXIST when To exists
  // and Replace is false).
  virtual void RenameEntry(const std::string& from, const std::string& to, bool replace) = 0;
  // Bytes available to the user on the file system holding Path (its
  // nearest existing folder); -1 when that cannot be measured.
  virtual int64_t FreeSpace(const std::string& path) = 0;
  // True when the file system holding Path lies on a removable medium.
  virtual bool IsRemovable(const std::string& path) = 0;
  // The temporary folder, ending in '/'.
  virtual std::string TempDir() = 0;
  // True when any entry (file, folder, link) exists at Path.
  virtual bool EntryExists(const std::string& path) = 0;
  // True when Path is a folder (links are not followed).
  virtual bool IsFolder(const std::string& path) = 0;
  // True when Path is a regular file, or a link to one: no folder, pipe,
  // device or socket.
  virtual bool IsRegularFile(const std::string& path) = 0;
  // Size in bytes of the entry at Path, -1 when there is none.
  virtual int64_t EntrySize(const std::string& path) = 0;
  // Identity of the file at Path (links are followed, as opening does);
  // false when there is none.
  virtual bool GetFileId(const std::string& path, TFileId& id) = 0;
  // Size and change times of the file at Path (links are followed); false
  // when there is none.
  virtual bool GetFileStamp(const std::string& path, TFileStamp& stamp) = 0;
  // Names of the entries of Folder, without "." and ".."; empty on failure.
  virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;
  // Removes one file, link or empty folder; false when that failed.
  virtual bool DeleteEntry(const std::string& path) = 0;
  // A monotonic clock in microseconds, for throughput figures.
  virtual uint64_t NowMicros() = 0;

  // Folders and links of split-and-send: the send folder of its own under
  // the temporary folder, the link that gives a source the name it is sent
  // under, and the age of earlier send folders.
  // Makes a new folder, readable only by the user, at Prefix followed by six
  // random characters; returns its path (without a '/' at the end). Raises
  // EFileError.
  virtual std::string CreateUniqueFolder(const std::string& prefix) = 0;
  // Makes the folder Path, readable only by the user. Raises EFileError
  // (code EEXIST when an entry is there already).
  virtual void CreateFolder(const std::string& path) = 0;
  // Makes a symbolic link at Link that points to Target. Raises EFileError.
  virtual void CreateSymLink(const std::string& target, const std::string& link) = 0;
  // Seconds since 1970 of the last change of the folder at Path, when it is
  // a folder (not a link to one) of the user running the program; -1 otherwise.
  virtual int64_t OwnFolderModified(const std::string& path) = 0;

  // ---- Permissions of what a split or a join writes ----
  // Copies of a private file must be no easier to read than the file: the
  // split creates its parts, descriptor, scripts and checksum files with the
  // source's permission bits, the join its file with part 1's, each less
  // the umask. The bits are given at creation, so a file is never more open
  // than that, not even for the moment before a change of its mode.
  //
  // Read, write and execute bits for owner, group and others (mask 0777) of
  // the file at Path, links followed; false when there is none.
  virtual bool GetPermissions(const std::string& path, uint32_t& permissions) = 0;
  // A fresh file at Path as Open(Path, TOpenMode::Write) makes it, created
  // with Permissions less the umask (Open uses 0666). Raises EFileError.
  virtual std::unique_ptr<TStream64> CreateWithPermissions(const std::string& path,
                                                           uint32_t permissions) = 0;
  // A temporary file for Target as CreateTempFor makes it, created with
  // Permissions less the umask (CreateTempFor uses 0666). Raises EFileError.
  virtual std::unique_ptr<TStream64> CreateTempWithPermissions(const std::string& target,
                                                               uint32_t permissions,
                                                               std::string& tempPath) = 0;

  // ---- Walking a selection of files and folders (the zip step) ----------
  // The zip step packs whole folder trees and must tell an unreadable
  // folder from an empty one, and follow links as reading the files does.

  // What is at Path, links followed as opening does.
  virtual TEntryKind EntryKind(const std::string& path) = 0;
  // Names of the entries of Folder, without "." and "..", into Names.
  // False when the folder cannot be read (Names is then empty).
  virtual bool ReadFolder(const std::string& folder, std::vector<std::string>& names) = 0;
  // Gives the file To the permission bits of the file From, so that a file
  // rewritten under a temporary name keeps who may read it. False when that
  // failed.
  virtual bool CopyPermissions(const std::string& from, const std::string& to) = 0;
  // ---- end of the walk --------------------------------------------------
};

// The permission bits Open and CreateTempFor create a file with.
inline constexpr uint32_t kDefaultPermissions = 0666;
// Those of a copy whose original's bits cannot be read: private.
inline constexpr uint32_t kPrivatePermissions = 0600;

// Forwards every call to another environment, so that a test fake overrides
// only what it changes.
class TEnvWrapper : public TEnv {
 public:
  explicit TEnvWrapper(TEnv* target) : target_(target) {}
  TEnv* Target() const { return target_; }

  std::unique_ptr<TStream64> Open(const std::string& path, TOpenMode mode) override {
    return target_->Open(path, mode);
  }
  std::unique_ptr<TStream64> CreateTempFor(const std::string& target,
                                           std::string& tempPath) override {
    return target_->CreateTempFor(target, tempPath);
  }
  void RenameEntry(const std::string& from, const std::string& to, bool replace) override {
    target_->RenameEntry(from, to, replace);
  }
  int64_t FreeSpace(const std::string& path) override { return target_->FreeSpace(path); }
  bool IsRemovable(const std::string& path) override { return target_->IsRemovable(path); }
  std::string TempDir() override { return target_->TempDir(); }
  bool EntryExists(const std::string& path) override { return target_->EntryExists(path); }
  bool IsFolder(const std::string& path) override { return target_->IsFolder(path); }
  bool IsRegularFile(const std::string& path) override { return target_->IsRegularFile(path); }
  int64_t EntrySize(const std::string& path) override { return target_->EntrySize(path); }
  bool GetFileId(const std::string& path, TFileId& id) override {
    return target_->GetFileId(path, id);
  }
  bool GetFileStamp(const std::string& path, TFileStamp& stamp) override {
    return target_->GetFileStamp(path, stamp);
  }
  std::vector<std::string> ListFolder(const std::string& folder) override {
    return target_->ListFolder(folder);
  }
  bool DeleteEntry(const std::string& path) override { return target_->DeleteEntry(path); }
  uint64_t NowMicros() override { return target_->NowMicros(); }

  // Folders and links of split-and-send.
  std::string CreateUniqueFolder(const std::string& prefix) override {
    return target_->CreateUniqueFolder(prefix);
  }
  void CreateFolder(const std::string& path) override { target_->CreateFolder(path); }
  void CreateSymLink(const std::string& target, const std::string& link) override {
    target_->CreateSymLink(target, link);
  }
  int64_t OwnFolderModified(const std::string& path) override {
    return target_->OwnFolderModified(path);
  }

  // ---- Permissions of what a split or a join writes ----
  bool GetPermissions(const std::string& path, uint32_t& permissions) override {
    return target_->GetPermissions(path, permissions);
  }
  std::unique_ptr<TStream64> CreateWithPermissions(const std::string& path,
                                                   uint32_t permissions) override {
    return target_->CreateWithPermissions(path, permissions);
  }
  std::unique_ptr<TStream64> CreateTempWithPermissions(const std::string& target,
                                                       uint32_t permissions,
                                                       std::string& tempPath) override {
    return target_->CreateTempWithPermissions(target, permissions, tempPath);
  }

  // ---- Walking a selection of files and folders (the zip step) ----------
  TEntryKind EntryKind(const std::string& path) override { return target_->EntryKind(path); }
  bool ReadFolder(const std::string& folder, std::vector<std::string>& names) override {
    return target_->ReadFolder(folder, names);
  }
  bool CopyPermissions(const std::string& from, const std::string& to) override {
    return target_->CopyPermissions(from, to);
  }
  // ---- end of the walk --------------------------------------------------

 private:
  TEnv* target_;
};

// Everything one command writes, created with the permission bits of the
// file it copies: fresh files (TOpenMode::Write, so WriteStringToFile too)
// and temporary files come with Permissions less the umask instead of 0666.
class TPermissionsEnv : public TEnvWrapper {
 public:
  TPermissionsEnv(TEnv* target, uint32_t permissions)
      : TEnvWrapper(target), permissions_(permissions) {}

  std::unique_ptr<TStream64> Open(const std::string& path, TOpenMode mode) override {
    if (mode == TOpenMode::Write) return Target()->CreateWithPermissions(path, permissions_);
    return Target()->Open(path, mode);
  }
  std::unique_ptr<TStream64> CreateTempFor(const std::string& target,
                                           std::string& tempPath) override {
    return Target()->CreateTempWithPermissions(target, permissions_, tempPath);
  }

 private:
  uint32_t permissions_;
};

// The small files of a set (descriptor file, rejoin script), written and
// read through Env so that a fault injected there reaches them too.

// Writes Bytes into a fresh file at Path (TOpenMode::Write); a file that a
// failure left incomplete is removed. Raises EFileError.
void WriteStringToFile(TEnv& env, const std::string& path, const std::string& bytes);
// Adds Bytes at the end of the existing file at Path (TOpenMode::Append).
// Raises EFileError.
void AppendStringToFile(TEnv& env, const std::string& path, const std::string& bytes);
// Reads at most Limit bytes from the start of the regular file at Path into
// Bytes. False when it cannot be opened or read.
bool ReadFileToString(TEnv& env, const std::string& path, size_t limit, std::string& bytes);

}  // namespace kardomel
