// SPDX-License-Identifier: GPL-3.0-or-later
// The checksums and the two checksum files as text: known digests, names
// that sha256sum writes escaped, and .crc files of other tools.
#include "engine/checksum_files.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/checksum.h"

namespace kardomel {
namespace {

// Both ways of hashing are checked: the one-call Sha256Hex and a TSha256 fed in pieces. TCrc32 is
// checked against a fixed value for "123456789".
TEST(ChecksumTest, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  TSha256 sha;
  // The message "abc" is fed as "a" and then "bc", so the digest must not depend on how the input
  // was split into Update calls.
  sha.Update("a", 1);
  sha.Update("bc", 2);
  EXPECT_EQ(sha.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The digest starts afresh after it was read.
  EXPECT_EQ(sha.HexDigest(), Sha256Hex(""));
  TCrc32 crc;
  crc.Update("123456789", 9);
  // Value reads the CRC without resetting it. Only Update feeds the CRC.
  EXPECT_EQ(crc.Value(), 0xCBF43926u);
}

// Each name is written with FormatSha256File and read back with ParseSha256File. The names include
// a backslash, a newline, a carriage return, a leading blank and a leading star, which a plain
// "hex  name" line could not carry unchanged.
TEST(Sha256FileTest, NamesComeBackAsTheyWereWhateverTheyHold) {
  const char* const names[] = {"film.001",       "it's a $x.mkv",    "back\\slash.002",
                               "line\nfeed.003", "carriage\rreturn", " leading blank",
                               "*star"};
  std::vector<TChecksumLine> lines;
  for (const char* name : names) lines.push_back({Sha256Hex(name), name});
  const std::string text = FormatSha256File(lines);
  const std::vector<TChecksumLine> back = ParseSha256File(text);
  // The round trip must keep both the number of lines and their order, so line i is compared with
  // entry i.
  ASSERT_EQ(back.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(back[i].Name, lines[i].Name) << i;
    EXPECT_EQ(back[i].Hex, lines[i].Hex) << i;
  }
  // As GNU sha256sum writes them: plain names plainly, others escaped.
  EXPECT_EQ(text.substr(0, 75), Sha256Hex("film.001") + "  film.001\n");
  // For a name with a backslash, the line starts with a backslash and the name's backslash is
  // doubled, as GNU sha256sum writes it.
  EXPECT_NE(text.find("\\" + Sha256Hex("back\\slash.002") + "  back\\\\slash.002\n"),
            std::string::npos);
}

TEST(Sha256FileTest, ReadsBinaryModeUpperCaseAndCrLfAndSkipsOtherLines) {
  const std::string hex = Sha256Hex("x");
  std::string upper = hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string text = "# comment\n" + hex + " *bin.001\r\n" + upper + "  up.002\n" +
                           hex.substr(1) + "  short.003\n" + "\\" + hex + "  bad\\qescape\n";
  const std::vector<TChecksumLine> lines = ParseSha256File(text);
  ASSERT_EQ(lines.size(), 2u);
  // The '*' and the CR are not part of the name.
  EXPECT_EQ(lines[0].Name, "bin.001");
  EXPECT_EQ(lines[1].Name, "up.002");
  // An upper-case digest comes back in lower case.
  EXPECT_EQ(lines[1].Hex, hex);
  // The comment is no fault; the short digest on line 4 is the first that is.
  EXPECT_EQ(ReadSha256Listing(text).FirstBadLine, 4u);
}

TEST(Sha256FileTest, UnderstandsBsdTagLinesAndCountsEveryOtherLineAsAFault) {
  const std::string hex = Sha256Hex("x");
  // A FirstBadLine of 0 means that no line was a fault. The names expected in each case must match
  // both the count and the order of the lines read.
  const struct {
    std::string text;
    std::vector<std::string> names;  // the names read, in order
    size_t firstBad;
  } cases[] = {
      // As "sha256sum --tag" writes them, names with a parenthesis included.
      {"SHA256 (film.001) = " + hex + "\nSHA256 (a (1).mkv) = " + hex + "\r\n",
       {"film.001", "a (1).mkv"},
       0},
      {"\\SHA256 (line\\nfeed.002) = " + hex + "\n", {"line\nfeed.002"}, 0},
      {"\n   \n# made by hand\n" + hex + "  film.001\n", {"film.001"}, 0},
      {hex + "  film.001\nsize=250000 bytes\n", {"film.001"}, 2},
      {"SHA256 (film.001) = " + hex.substr(1) + "\n", {}, 1},
      {"MD5 (film.001) = " + hex + "\n", {}, 1},
      {"SHA256 () = " + hex + "\n", {}, 1},
      {std::string("\0\xff garbage", 10), {}, 1},
  };
  // Every case uses the same hex, so each line that is read must carry exactly that digest.
  for (const auto& c : cases) {
    const TSha256Listing listing = ReadSha256Listing(c.text);
    std::vector<std::string> names;
    for (const TChecksumLine& line : listing.Lines) {
      names.push_back(line.Name);
      EXPECT_EQ(line.Hex, hex) << c.text;
    }
    EXPECT_EQ(names, c.names) << c.text;
    EXPECT_EQ(listing.FirstBadLine, c.firstBad) << c.text;
  }
}

// FormatCrcFile writes the CRC as eight upper-case hex digits, and each line ends in CR LF.
TEST(CrcFileTest, WritesTheThreeLinesAndReadsOtherToolsVariants) {
  TCrcFile crc{"Urlaub.avi", 5000000, 0x0A1B2C3D};
  EXPECT_EQ(FormatCrcFile(crc), "filename=Urlaub.avi\r\nsize=5000000\r\ncrc32=0A1B2C3D\r\n");
  // Three texts are accepted: keys in any letter case, lower-case hex, LF or no final line end,
  // and the three lines in any order. A text is refused if a line is missing, if the size is not a
  // plain non-negative number that fits, if the CRC is not one to eight hex digits, or if the file
  // name is empty, holds a tab or holds "../".
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"filename=Urlaub.avi\r\nsize=5000000\r\ncrc32=0A1B2C3D\r\n", true},
      {"FILENAME=Urlaub.avi\nSize=5000000\ncrc32=0a1b2c3d", true},
      {"size=5000000\r\ncrc32=0A1B2C3D\r\nfilename=Urlaub.avi\r\n", true},
      {"filename=Urlaub.avi\r\nsize=5000000\r\n", false},
      {"filename=Urlaub.avi\r\nsize=viel\r\ncrc32=0A1B2C3D\r\n", false},
      {"filename=Urlaub.avi\r\nsize=5000000\r\ncrc32=0A1B2C3DE\r\n", false},
      {"filename=Urlaub.avi\r\nsize=5000000\r\ncrc32=XYZ\r\n", false},
      {"filename=../Urlaub.avi\r\nsize=5000000\r\ncrc32=0A1B2C3D\r\n", false},
      {"filename=\r\nsize=5000000\r\ncrc32=0A1B2C3D\r\n", false},
      {"filename=Url\taub.avi\r\nsize=5000000\r\ncrc32=0A1B2C3D\r\n", false},
      {"filename=Urlaub.avi\r\nsize=5000000 bytes\r\ncrc32=0A1B2C3D\r\n", false},
      {"filename=Urlaub.avi\r\nsize=-5000000\r\ncrc32=0A1B2C3D\r\n", false},
      {"filename=Urlaub.avi\r\nsize=99999999999999999999\r\ncrc32=0A1B2C3D\r\n", false},
  };
  for (const auto& c : cases) {
    std::string why;
    // Each text is read twice, through the overload that reports the reason and through the one
    // that does not. Both must agree.
    std::optional<TCrcFile> read = ParseCrcFile(c.text, why);
    ASSERT_EQ(read.has_value(), c.valid) << c.text;
    EXPECT_EQ(ParseCrcFile(c.text).has_value(), c.valid) << c.text;
    // A refusal says what is wrong.
    EXPECT_EQ(why.empty(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(read->FileName, "Urlaub.avi") << c.text;
    EXPECT_EQ(read->Size, 5000000) << c.text;
    EXPECT_EQ(read->Crc, 0x0A1B2C3Du) << c.text;
  }
  std::string why;
  // The same why string is reused for the next call.
  EXPECT_FALSE(ParseCrcFile("filename=a.avi\r\nsize=250000 bytes\r\ncrc32=0A1B2C3D\r\n", why));
  EXPECT_NE(why.find("size="), std::string::npos) << why;
  EXPECT_FALSE(ParseCrcFile("filename=a.avi\r\nsize=250000\r\n", why));
  // The exact message shows that a second refusal replaces the earlier reason rather than adding
  // to it.
  EXPECT_EQ(why, "Die Zeile crc32= fehlt.");
  // The largest size is read as it is; what it means for a set is checked
  // where the parts are known (set_check).
  const std::optional<TCrcFile> huge =
      ParseCrcFile("filename=a.avi\nsize=9223372036854775807\ncrc32=0\n");
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->Size, INT64_MAX);
}

}  // namespace
}  // namespace kardomel
