// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/archive_file_source.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "delivery/archive/file_entry_source.h"

namespace kardomel {
namespace {

// State of one libzip source, handed to Callback as its user data; libzip owns it once the source
// exists and frees it through ZIP_SOURCE_FREE. Old is open only between ZIP_SOURCE_OPEN and
// ZIP_SOURCE_CLOSE; New and TempPath only between BEGIN_WRITE and COMMIT_WRITE or ROLLBACK_WRITE.
struct TArchiveFile {
  TEnv& Env;
  TArchiveFileSpec Spec;
  TPackFault& Fault;
  std::unique_ptr<TStream64> Old;  // the existing archive, for an update
  std::unique_ptr<TStream64> New;  // the temporary file being written
  std::string TempPath;
  // The error that ZIP_SOURCE_ERROR hands back to libzip; every Fail fills it.
  zip_error_t Error;

  TArchiveFile(TEnv& env, TArchiveFileSpec spec, TPackFault& fault)
      : Env(env), Spec(std::move(spec)), Fault(fault) {
    zip_error_init(&Error);
  }
  // Discard here removes a temporary file still present when libzip frees the source without a
  // commit or a rollback.
  ~TArchiveFile() {
    Discard();
    zip_error_fini(&Error);
  }

  // Every failing command returns -1; libzip then asks ZIP_SOURCE_ERROR for the codes stored here.
  int64_t Fail(int zipError, int systemError) {
    zip_error_set(&Error, zipError, systemError);
    return -1;
  }
  // Also records the failure in Fault as three '\r'-separated lines (the action, the archive path,
  // the reason) and reports EIO as the system error.
  int64_t Fail(int zipError, const std::string& action, const std::exception& error) {
    Fault.Note(EArchiveFault(action + "\r" + Spec.Path + "\r" + ReasonOf(error), Spec.Path));
    return Fail(zipError, EIO);
  }
  int64_t FailWrite(const std::exception& error) {
    return Fail(ZIP_ER_WRITE, "Das Archiv kann nicht geschrieben werden:", error);
  }

  void Discard() {
    New.reset();
    // Clearing TempPath keeps a later Discard, such as the destructor's, from deleting that name
    // again.
    if (!TempPath.empty()) Env.DeleteEntry(TempPath);
    TempPath.clear();
  }

  // ---- reading the existing archive

  int64_t Stat(void* data, zip_uint64_t length) {
    TFileStamp stamp;
    // No file, or a new archive in place of one: libzip takes "no such
    // file" for a new archive.
    if (Spec.Fresh || !Env.GetFileStamp(Spec.Path, stamp)) return Fail(ZIP_ER_READ, ENOENT);
    // Null when libzip's buffer is too small for a zip_stat_t; the macro has then set Error.
    auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &Error);
    if (stat == nullptr) return -1;
    zip_stat_init(stat);
    stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    stat->size = static_cast<zip_uint64_t>(stamp.Size);
    // Nanoseconds to whole seconds, truncated: 1700000000999999999 ns gives 1700000000 s.
    stat->mtime = static_cast<time_t>(stamp.ModifiedNanos / 1000000000);
    return sizeof *stat;
  }

  int64_t Open() {
    try {
      Old = Env.Open(Spec.Path, TOpenMode::Read);
      return 0;
    } catch (const std::exception& error) {
      return Fail(ZIP_ER_OPEN, "Das Archiv kann nicht geöffnet werden:", error);
    }
  }

  int64_t Read(void* data, zip_uint64_t length) {
    try {
      // Read takes a 32-bit count, so one request is capped at 1 << 30 bytes: asked for 3 GiB, it
      // returns at most 1 GiB.
      uint32_t want = length < (1u << 30) ? static_cast<uint32_t>(length) : (1u << 30);
      return Old->Read(data, want);
    } catch (const std::exception& error) {
      return Fail(ZIP_ER_READ, "Das Archiv kann nicht gelesen werden:", error);
    }
  }

  int64_t Seek(void* data, zip_uint64_t length) {
    try {
      // Turns libzip's whence and offset into an absolute position from the current position and
      // size; a position outside the file fails with Error set.
      const zip_int64_t at = zip_source_seek_compute_offset(
          static_cast<zip_uint64_t>(Old->Position()), static_cast<zip_uint64_t>(Old->Size()), data,
          length, &Error);
      if (at < 0) return -1;
      Old->SetPosition(at);
      return 0;
    } catch (const std::exception& error) {
      return Fail(ZIP_ER_SEEK, "Das Archiv kann nicht gelesen werden:", error);
    }
  }

  // ---- writing the new archive

  void WriteAll(const void* data, int64_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
      // Writes in blocks of at most kCopyBufferSize; a short write only advances the loop.
      const uint32_t block = size < kCopyBufferSize ? static_cast<uint32_t>(size) : kCopyBufferSize;
      const uint32_t put = New->Write(at, block);
      // A write that moves nothing without an error is a full medium.
      if (put == 0) throw EFileError("Datei kann nicht geschrieben werden", TempPath, ENOSPC);
      at += put;
      size -= put;
    }
  }

  void WriteStub() {
    // The stub is copied block by block ahead of any ZIP data, until Read returns 0.
    const std::unique_ptr<TStream64> stub = Env.Open(Spec.StubPath, TOpenMode::Read);
    std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
    while (const uint32_t got = stub->Read(buffer.get(), kCopyBufferSize))
      WriteAll(buffer.get(), got);
  }

  // The bits the temporary file is created with: an update's those of the
  // archive it rewrites, a new archive's those of its files and of any file
  // it replaces, whichever is narrower.
  uint32_t PermissionsOfNew() {
    uint32_t existing = kDefaultPermissions;
    const bool known = Env.GetPermissions(Spec.Path, existing);
    // An update whose archive's bits cannot be read falls back to kPrivatePermissions.
    if (!Spec.Fresh) return known ? existing : kPrivatePermissions;
    // Example: Permissions 0600 over an existing 0644 file gives 0600 & 0644 = 0600; with no file
    // there it is 0600 as well.
    return known ? Spec.Permissions & existing : Spec.Permissions;
  }

  int64_t BeginWrite() {
    try {
      // CreateTempWithPermissions fills TempPath with the temporary name, which Discard and
      // CommitWrite later use.
      New = Env.CreateTempWithPermissions(Spec.Path, PermissionsOfNew(), TempPath);
      if (!Spec.StubPath.empty()) WriteStub();
      return 0;
    } catch (const std::exception& error) {
      // Removes a temporary file left half-written, for instance by a failing stub copy, before
      // the failure is reported.
      Discard();
      return FailWrite(error);
    }
  }

  int64_t Write(const void* data, zip_uint64_t length) {
    try {
      WriteAll(data, static_cast<int64_t>(length));
      return static_cast<int64_t>(length);
    } catch (const std::exception& error) {
      return FailWrite(error);
    }
  }

  int64_t SeekWrite(void* data, zip_uint64_t length) {
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &Error);
    if (args == nullptr) return -1;
    // Maps C's whence to the stream's origin: SEEK_SET 0, SEEK_END 2, and any other value,
    // SEEK_CUR among them, 1.
    const uint16_t origin = args->whence == SEEK_SET ? 0 : args->whence == SEEK_END ? 2 : 1;
    try {
      New->Seek(args->offset, origin);
      return 0;
    } catch (const std::exception& error) {
      return FailWrite(error);
    }
  }

  int64_t TellWrite() {
    try {
      return New->Position();
    } catch (const std::exception& error) {
      return FailWrite(error);
    }
  }

  int64_t CommitWrite() {
    try {
      New->Flush();
      // The stream is closed before the permission copy and the rename, so all its bytes are in
      // the file that takes the archive's name.
      New.reset();
      // The user's archive keeps exactly who may read it (execute bits and
      // all, whatever the umask); a new one has its bits from creation.
      if (!Spec.Fresh && Env.EntryExists(Spec.Path) && !Env.CopyPermissions(Spec.Path, TempPath))
        throw EFileError("Zugriffsrechte können nicht übernommen werden", TempPath, errno);
      // Only now does the archive's name reach the new content; a failure up to here leaves the
      // old file in place and removes the temporary one.
      Env.RenameEntry(TempPath, Spec.Path, true);
      // Cleared so the destructor's Discard does not delete the file that now carries the
      // archive's name.
      TempPath.clear();
      return 0;
    } catch (const std::exception& error) {
      Discard();
      return FailWrite(error);
    }
  }

  int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        // Reports the command set of a writable source, which the cases below answer.
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_STAT:
        return Stat(data, length);
      case ZIP_SOURCE_OPEN:
        return Open();
      case ZIP_SOURCE_READ:
        return Read(data, length);
      case ZIP_SOURCE_SEEK:
        return Seek(data, length);
      case ZIP_SOURCE_TELL:
        try {
          return Old->Position();
        } catch (const std::exception& error) {
          return Fail(ZIP_ER_TELL, "Das Archiv kann nicht gelesen werden:", error);
        }
      case ZIP_SOURCE_CLOSE:
        // Drops the handle on the old archive once libzip has finished reading it.
        Old.reset();
        return 0;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&Error, data, length);
      case ZIP_SOURCE_BEGIN_WRITE:
        return BeginWrite();
      case ZIP_SOURCE_WRITE:
        return Write(data, length);
      case ZIP_SOURCE_TELL_WRITE:
        return TellWrite();
      case ZIP_SOURCE_SEEK_WRITE:
        return SeekWrite(data, length);
      case ZIP_SOURCE_COMMIT_WRITE:
        return CommitWrite();
      case ZIP_SOURCE_ROLLBACK_WRITE:
        Discard();
        return 0;
      case ZIP_SOURCE_REMOVE:
        // libzip removes an archive left empty; this writer never empties
        // one, and never deletes a file of the user's.
        return 0;
      case ZIP_SOURCE_FREE:
        // The last command this source receives; nothing of the object may be touched afterwards.
        delete this;
        return 0;
      default:
        // Any other command is refused as unsupported.
        return Fail(ZIP_ER_OPNOTSUPP, 0);
    }
  }
};

// The plain function libzip calls for every command; it forwards to the state object given at
// creation.
zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  return static_cast<TArchiveFile*>(state)->Handle(data, length, command);
}

}  // namespace

zip_source_t* NewArchiveFileSource(TEnv& env, const TArchiveFileSpec& spec, TPackFault& fault,
                                   zip_error_t* error) {
  auto* target = new TArchiveFile(env, spec, fault);
  zip_source_t* source = zip_source_function_create(Callback, target, error);
  // With no source made, libzip never sends ZIP_SOURCE_FREE, so the state is freed here.
  if (source == nullptr) delete target;
  return source;
}

}  // namespace kardomel
