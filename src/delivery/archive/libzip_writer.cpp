// SPDX-License-Identifier: GPL-3.0-or-later
// The archive writer on libzip. libzip collects every change and writes
// them all when the archive is closed, into a temporary file that is renamed
// onto the archive only when everything succeeded; so a cancel or a failure
// is undone by discarding the open archive. Every file is read and written
// through the environment, by sources of our own.
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>

#include "delivery/archive/archive_file_source.h"
#include "delivery/archive/archive_password_check.h"
#include "delivery/archive/archive_writer.h"
#include "delivery/archive/deflate_pool.h"
#include "delivery/archive/dos_time.h"
#include "delivery/archive/file_entry_source.h"
#include "delivery/archive/pack_fault.h"
#include "delivery/archive/windows_names.h"
#include "delivery/archive/zip_entries.h"

namespace kardomel {
namespace {

[[noreturn]] void ThrowArchiveError(const std::string& path, zip_error_t* error) {
  throw EArchiveFault(
      "Das Archiv kann nicht geschrieben werden:\r" + path + "\r" + zip_error_strerror(error),
      path);
}

// The self-extractor unpacks on Windows, where these names would be refused
// part-way or two files would become one: refused before anything is made.
void RefuseNamesWindowsCannotHold(const std::vector<TZipEntry>& entries,
                                  const std::string& archivePath) {
  const std::vector<std::string> conflicts = WindowsNameConflicts(entries);
  if (conflicts.empty()) return;
  std::string list;
  for (const std::string& line : conflicts) list += "\r" + line;
  throw EArchiveFault(
      "Diese Namen kann Windows nicht anlegen, das selbstentpackende Archiv würde dort Dateien "
      "verlieren:" +
          list + "\rBitte benennen Sie die Dateien um oder erstellen Sie ein ZIP-Archiv.",
      archivePath);
}

// Owns an open archive until it is closed; discarding undoes every change.
class TOpenArchive {
 public:
  explicit TOpenArchive(zip_t* archive) : archive_(archive) {}
  ~TOpenArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
  }
  TOpenArchive(const TOpenArchive&) = delete;
  TOpenArchive& operator=(const TOpenArchive&) = delete;
  zip_t* Get() const { return archive_; }
  // Writes everything; false leaves the archive open for the destructor.
  bool Close() {
    if (zip_close(archive_) != 0) return false;
    archive_ = nullptr;
    return true;
  }

 private:
  zip_t* archive_;
};

// One run of the writer: the input, the environment and the first failure
// of a source.
class TLibzipRun {
 public:
  TLibzipRun(const TArchiveInput& input, TEnv& env) : input_(input), env_(env) {}
  TArchiveResult Write(TArchiveEvents& events);

 private:
  zip_t* Open(bool fresh, uint32_t permissions);
  static void Register(zip_t* archive, TArchiveEvents& events);
  void Store(zip_t* archive, const TZipEntry& entry, TDeflatePool& pool, TArchiveResult& result);
  zip_int64_t SetFileSource(zip_t* archive, const TZipEntry& entry, zip_int64_t index,
                            TDeflatePool& pool);
  void SetOptions(zip_t* archive, zip_uint64_t index);
  void SetPermissions(zip_t* archive, zip_uint64_t index, const TZipEntry& entry);
  [[noreturn]] void ThrowCloseFailure(zip_t* archive);

  const TArchiveInput& input_;
  TEnv& env_;
  TPackFault fault_;
};

class TLibzipArchiveWriter : public TArchiveWriter {
 public:
  TArchiveResult Write(const TArchiveInput& input, TEnv& env, TArchiveEvents& events) override {
    return TLibzipRun(input, env).Write(events);
  }
};

TArchiveResult TLibzipRun::Write(TArchiveEvents& events) {
  const TArchiveInput& input = input_;
  TArchiveResult result;
  result.ArchivePath = input.ArchivePath;
  if (input.SelfExtracting && !env_.EntryExists(input.StubPath))
    throw EArchiveFault("Die Programmdatei für selbstentpackende Archive fehlt:\r" + input.StubPath,
                        input.StubPath);
  TZipSelection selection = CollectZipEntries(env_, input.Items, input.StorePaths);
  const std::vector<TZipEntry>& entries = selection.Entries;
  result.Skipped = std::move(selection.Skipped);
  if (input.SelfExtracting) RefuseNamesWindowsCannotHold(entries, input.ArchivePath);

  const bool existed = env_.EntryExists(input.ArchivePath);
  const bool fresh = !existed || input.SelfExtracting || input.ReplaceExisting;
  if (existed && input.SelfExtracting && !input.ReplaceExisting &&
      !events.ConfirmReplace(input.ArchivePath)) {
    result.Outcome = TArchiveOutcome::Declined;
    return result;
  }
  if (entries.empty() && fresh) {
    result.Outcome = TArchiveOutcome::Empty;
    return result;
  }

  // Declared first, so that it outlives the archive's sources.
  TDeflatePool pool(env_, input.Level, fault_);
  TOpenArchive archive(Open(fresh, NarrowestPermissions(entries)));
  if (!fresh && !ArchiveOpensWithPassword(archive.Get(), input.Password,
                                          EncryptionMethod(input.Encryption))) {
    result.Outcome = TArchiveOutcome::PasswordMismatch;
    return result;
  }
  Register(archive.Get(), events);
  for (const TZipEntry& entry : entries) Store(archive.Get(), entry, pool, result);

  events.Progress(0);
  if (!archive.Close()) {
    if (zip_error_code_zip(zip_get_error(archive.Get())) == ZIP_ER_CANCELLED) {
      result.Outcome = TArchiveOutcome::Cancelled;
      return result;
    }
    ThrowCloseFailure(archive.Get());
  }
  events.Progress(100);
  result.Outcome = !existed ? TArchiveOutcome::Created
                   : fresh  ? TArchiveOutcome::Replaced
                            : TArchiveOutcome::Updated;
  result.Size = std::max<int64_t>(env_.EntrySize(input.ArchivePath), 0);
  return result;
}

zip_t* TLibzipRun::Open(bool fresh, uint32_t permissions) {
  zip_error_t error;
  zip_error_init(&error);
  TArchiveFileSpec spec;
  spec.Path = input_.ArchivePath;
  spec.StubPath = input_.SelfExtracting ? input_.StubPath : std::string();
  spec.Fresh = fresh;
  spec.Permissions = permissions;
  zip_t* archive = nullptr;
  zip_source_t* file = NewArchiveFileSource(env_, spec, fault_, &error);
  if (file != nullptr) {
    archive = zip_open_from_source(file, ZIP_CREATE | (fresh ? ZIP_TRUNCATE : 0), &error);
    if (archive == nullptr) zip_source_free(file);
  }
  if (archive == nullptr) {
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    fault_.ThrowIfNoted();
    throw EArchiveFault(
        "Das Archiv kann nicht geöffnet werden:\r" + input_.ArchivePath + "\r" + reason,
        input_.ArchivePath);
  }
  zip_error_fini(&error);
  return archive;
}

void TLibzipRun::Register(zip_t* archive, TArchiveEvents& events) {
  zip_register_progress_callback_with_state(
      archive, 0.01,
      [](zip_t*, double done, void* state) {
        static_cast<TArchiveEvents*>(state)->Progress(
            std::clamp(static_cast<int>(done * 100.0), 0, 100));
      },
      nullptr, &events);
  zip_register_cancel_callback_with_state(
      archive,
      [](zip_t*, void* state) -> int {
        return static_cast<TArchiveEvents*>(state)->CancelRequested() ? 1 : 0;
      },
      nullptr, &events);
}

void TLibzipRun::Store(zip_t* archive, const TZipEntry& entry, TDeflatePool& pool,
                       TArchiveResult& result) {
  const TArchiveInput& input = input_;
  const zip_int64_t existing = zip_name_locate(archive, entry.Name.c_str(), 0);
  if (existing >= 0) {
    zip_stat_t stat;
    const bool known =
        zip_stat_index(archive, static_cast<zip_uint64_t>(existing), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_MTIME);
    if (entry.IsFolder || (known && !IsNewerThanEntry(entry.ModTime, stat.mtime))) {
      ++result.Kept;
      return;
    }
  }
  zip_int64_t index;
  if (entry.IsFolder)
    index = zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
  else
    index = SetFileSource(archive, entry, existing, pool);
  if (index < 0) ThrowArchiveError(input.ArchivePath, zip_get_error(archive));
  SetPermissions(archive, static_cast<zip_uint64_t>(index), entry);
  if (!entry.IsFolder) SetOptions(archive, static_cast<zip_uint64_t>(index));
  ++(existing >= 0 ? result.Replaced : result.Added);
}

zip_int64_t TLibzipRun::SetFileSource(zip_t* archive, const TZipEntry& entry, zip_int64_t index,
                                      TDeflatePool& pool) {
  // New entries follow all existing ones, so libzip reads the pooled
  // sources in the order they were queued; a replaced entry keeps its
  // place among the old ones and is deflated by libzip itself, as are
  // large files.
  const bool pooled = index < 0 && entry.Size > 0 && entry.Size <= TDeflatePool::kMaxFileSize;
  zip_source_t* source =
      pooled ? pool.NewSource(entry.SourcePath, entry.Stamp, entry.ModTime, zip_get_error(archive))
             : NewFileEntrySource(env_, entry.SourcePath, entry.Stamp, entry.ModTime, fault_,
                                  zip_get_error(archive));
  if (source == nullptr)
    throw EArchiveFault("Die Datei kann nicht gelesen werden:\r" + entry.SourcePath,
                        entry.SourcePath);
  if (index >= 0) {
    if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) == 0) return index;
  } else {
    index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index >= 0) return index;
  }
  zip_source_free(source);
  return -1;
}

void TLibzipRun::SetOptions(zip_t* archive, zip_uint64_t index) {
  const TArchiveInput& input = input_;
  bool set = zip_set_file_compression(archive, index, ZIP_CM_DEFLATE,
                                      static_cast<zip_uint32_t>(input.Level)) == 0;
  if (set && !input.Password.empty())
    set = zip_file_set_encryption(archive, index, EncryptionMethod(input.Encryption),
                                  input.Password.c_str()) == 0;
  if (!set) ThrowArchiveError(input.ArchivePath, zip_get_error(archive));
}

void TLibzipRun::SetPermissions(zip_t* archive, zip_uint64_t index, const TZipEntry& entry) {
  // Unpacked, an entry gets the bits stored with it; without them libzip
  // stores 0666 and a private file would come out readable by everyone.
  // The low byte holds the MS-DOS attributes (0x10: a folder).
  const zip_uint32_t kind = entry.IsFolder ? S_IFDIR : S_IFREG;
  const zip_uint32_t dos = entry.IsFolder ? 0x10 : 0;
  const zip_uint32_t attributes = ((kind | (entry.Permissions & 0777)) << 16) | dos;
  if (zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, attributes) != 0)
    ThrowArchiveError(input_.ArchivePath, zip_get_error(archive));
}

void TLibzipRun::ThrowCloseFailure(zip_t* archive) {
  // libzip says only that some source failed; ours noted which and why.
  fault_.ThrowIfNoted();
  ThrowArchiveError(input_.ArchivePath, zip_get_error(archive));
}

}  // namespace

std::unique_ptr<TArchiveWriter> MakeLibzipArchiveWriter() {
  return std::make_unique<TLibzipArchiveWriter>();
}

}  // namespace kardomel
