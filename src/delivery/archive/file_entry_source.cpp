// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/file_entry_source.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace kardomel {
namespace {

// State of one libzip source that reads a file directly. Stream exists only between OPEN and
// CLOSE, and the object deletes itself at FREE.
struct TFileEntrySource {
  TEnv& Env;
  std::string Path;
  TFileStamp Stamp;
  int64_t Size;
  time_t ModTime;
  TPackFault& Fault;
  std::unique_ptr<TStream64> Stream;
  // Bytes handed to libzip since the last OPEN.
  int64_t Done = 0;
  zip_error_t Error;

  TFileEntrySource(TEnv& env, std::string path, const TFileStamp& stamp, time_t modTime,
                   TPackFault& fault)
      : Env(env),
        Path(std::move(path)),
        Stamp(stamp),
        Size(stamp.Size),
        ModTime(modTime),
        Fault(fault) {
    zip_error_init(&Error);
  }
  ~TFileEntrySource() { zip_error_fini(&Error); }

  int64_t Fail(const EArchiveFault& fault, int systemError) {
    Fault.Note(fault);
    zip_error_set(&Error, ZIP_ER_READ, systemError);
    return -1;
  }

  int64_t Open() {
    try {
      Stream = Env.Open(Path, TOpenMode::Read);
    } catch (const std::exception& error) {
      return Fail(UnreadableFileFault(Path, ReasonOf(error)), EIO);
    }
    // Reset so that a reopened source counts from zero again.
    Done = 0;
    return 0;
  }

  int64_t Read(void* data, zip_uint64_t length) {
    const int64_t want = static_cast<int64_t>(
        std::min<zip_uint64_t>({length, static_cast<zip_uint64_t>(Size - Done), 1u << 30}));
    int64_t got = 0;
    try {
      while (got < want) {
        const uint32_t put =
            Stream->Read(static_cast<char*>(data) + got, static_cast<uint32_t>(want - got));
        // Read may return fewer bytes than asked; the loop stops only at want or at 0.
        if (put == 0) break;
        got += put;
      }
    } catch (const std::exception& error) {
      return Fail(UnreadableFileFault(Path, ReasonOf(error)), EIO);
    }
    Done += got;
    if (got < want) return Fail(ShortenedFileFault(Path), 0);
    // Checked once, after the last byte, so a file rewritten with the same size still fails if its
    // times changed. For Size 0, the first read checks at once and returns 0.
    if (Done == Size && !FileUnchanged(Env, Path, Stamp)) return Fail(ChangedFileFault(Path), 0);
    return got;
  }

  int64_t Stat(void* data, zip_uint64_t length) {
    auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &Error);
    if (stat == nullptr) return -1;
    zip_stat_init(stat);
    // Only size and mtime are declared, so libzip computes the CRC and compresses the data itself.
    stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    stat->size = static_cast<zip_uint64_t>(Size);
    stat->mtime = ModTime;
    return sizeof *stat;
  }

  int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ReadOnceSourceCommands();
      case ZIP_SOURCE_OPEN:
        return Open();
      case ZIP_SOURCE_READ:
        return Read(data, length);
      case ZIP_SOURCE_CLOSE:
        Stream.reset();
        return 0;
      case ZIP_SOURCE_STAT:
        return Stat(data, length);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&Error, data, length);
      case ZIP_SOURCE_FREE:
        delete this;
        return 0;
      default:
        zip_error_set(&Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  return static_cast<TFileEntrySource*>(state)->Handle(data, length, command);
}

}  // namespace

std::string ReasonOf(const std::exception& error) {
  // A file error reads "action: path (reason)"; the path is named already.
  const std::string text = error.what();
  // For an EFileError whose text contains "Path (" and ends with ")", only the text inside the
  // parentheses is kept. Example: "open: /a/b (No such file)" with Path "/a/b" gives "No such
  // file". Any other error gives its whole text.
  if (const auto* file = dynamic_cast<const EFileError*>(&error)) {
    const size_t at = text.find(file->Path() + " (");
    if (at != std::string::npos && text.back() == ')') {
      // Skips the path and the two characters " (" ; the length given to substr drops the closing
      // parenthesis.
      const size_t start = at + file->Path().size() + 2;
      return text.substr(start, text.size() - 1 - start);
    }
  }
  return text;
}

zip_source_t* NewFileEntrySource(TEnv& env, const std::string& path, const TFileStamp& stamp,
                                 time_t modTime, TPackFault& fault, zip_error_t* error) {
  auto* state = new TFileEntrySource(env, path, stamp, modTime, fault);
  zip_source_t* source = zip_source_function_create(Callback, state, error);
  // Deleting the state also finalizes its Error in the destructor.
  if (source == nullptr) delete state;
  return source;
}

}  // namespace kardomel
