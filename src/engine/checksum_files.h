// SPDX-License-Identifier: GPL-3.0-or-later
// The checksum files beside a set: NAME.sha256 in the format of GNU
// sha256sum, so that "sha256sum -c" checks the parts and the file without
// this program, and NAME.crc as other file managers write it beside their
// parts (filename=, size=, crc32=, CR LF).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kardomel {

struct TChecksumLine {
  std::string Hex;   // 64 lower-case hexadecimal digits
  std::string Name;  // file name without folder, any bytes but NUL
};

// The lines "<hex>  <name>\n"; a name holding a backslash, a line feed or
// a carriage return is written escaped behind a leading backslash, as
// sha256sum itself writes it and reads it back.
std::string FormatSha256File(const std::vector<TChecksumLine>& lines);

// What a sha256sum file holds: its checksum lines and the number of the
// first line that is none.
struct TSha256Listing {
  std::vector<TChecksumLine> Lines;
  size_t FirstBadLine = 0;  // 1-based; 0 when every line could be read
};

// The lines of a sha256sum file: GNU lines (text or binary mode) and BSD
// lines ("SHA256 (name) = hex", as "sha256sum --tag" writes them), names
// escaped or not, LF or CR LF. Blank lines and comments ("#") are no fault;
// any other line that is no checksum line is counted in FirstBadLine. The
// hex digits are returned in lower case.
TSha256Listing ReadSha256Listing(const std::string& bytes);

// The checksum lines of ReadSha256Listing; lines that are none are passed over.
std::vector<TChecksumLine> ParseSha256File(const std::string& bytes);

struct TCrcFile {
  std::string FileName;  // the whole file's name, without folder
  int64_t Size = 0;
  uint32_t Crc = 0;
};

// "filename=…", "size=…", "crc32=XXXXXXXX" (upper-case hex), each ended by CR LF.
std::string FormatCrcFile(const TCrcFile& crc);

// The three lines in any order and letter case of the keys, LF or CR LF;
// nullopt when one is missing or no number, or the name is empty, holds a
// path or a control character.
std::optional<TCrcFile> ParseCrcFile(const std::string& bytes);

// As ParseCrcFile; on nullopt Why says in a German sentence what is wrong.
std::optional<TCrcFile> ParseCrcFile(const std::string& bytes, std::string& why);

}  // namespace kardomel
