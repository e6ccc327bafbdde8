// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pipe_stream.h"

#include <unistd.h>

#include <cerrno>

namespace kardomel {

uint32_t TPipeStream::Read(void* buffer, uint32_t count) {
  uint32_t done = 0;
  // A read may return fewer bytes than asked for, so it repeats until Count is reached, and a call
  // interrupted by a signal (EINTR) is simply retried.
  while (done < count) {
    const ssize_t got = ::read(handle_, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EFileError("Datei kann nicht gelesen werden", name_, errno);
    // A result of 0 means the writer closed the pipe, and the shorter count is returned.
    if (got == 0) break;
    done += static_cast<uint32_t>(got);
  }
  position_ += done;
  return done;
}

uint32_t TPipeStream::Write(const void* buffer, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(handle_, static_cast<const char*>(buffer) + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw EFileError("Datei kann nicht geschrieben werden", name_, errno);
    done += static_cast<uint32_t>(put);
  }
  position_ += done;
  return done;
}

int64_t TPipeStream::Seek(int64_t offset, uint16_t origin) {
  // Origin 0 counts from the start and is allowed only to where the stream already is; the other
  // origins allow only offset 0. After 100 bytes read, Seek(100, 0) and Seek(0, 1) both return
  // 100.
  const bool stays = origin == 0 ? offset == position_ : offset == 0;
  if (!stays) throw EStream64Fault("Seek on a pipe is not possible.");
  return position_;
}

}  // namespace kardomel
