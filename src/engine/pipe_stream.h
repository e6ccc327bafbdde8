// SPDX-License-Identifier: GPL-3.0-or-later
// A stream on a pipe or terminal that the program did not open (standard
// input or output): read or written once from start to end, never sought.
#pragma once

#include <cstdint>
#include <string>

#include "engine/stream64.h"

namespace kardomel {

class TPipeStream : public TStream64 {
 public:
  // Handle stays open afterwards; Name is what errors call it.
  TPipeStream(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

  // Blocks until Count bytes came or the writer closed the pipe. Raises
  // EFileError on a failing read.
  uint32_t Read(void* buffer, uint32_t count) override;
  // Writes all Count bytes. Raises EFileError on a failing write (a reader
  // that went away).
  uint32_t Write(const void* buffer, uint32_t count) override;
  // Only the position can be asked for (offset 0 from the current position
  // or the end: the bytes moved so far); any other move raises
  // EStream64Fault.
  int64_t Seek(int64_t offset, uint16_t origin) override;

 private:
  int handle_;
  std::string name_;
  int64_t position_ = 0;
};

}  // namespace kardomel
