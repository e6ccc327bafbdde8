// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ini/qel_ini_file.h"
#include "temp_folder.h"

namespace kardomel {
namespace {

// Writes to an existing file keep its comments, unknown keys, its own spelling of section and key
// names and its CRLF ends; new keys go behind their section's last key, and new sections go at the
// end in the order they are first written.
TEST(IniFile, KeepsForeignLinesAndAppendsInWriteOrder) {
  TTempFolder dir;
  std::string path = dir.Path() + "a.ini";
  WriteAll(path,
           "; written by hand\r\n"
           "[options]\r\n"
           "  BATCH = 0 \r\n"
           "Unknown=keep me\r\n"
           "\r\n"
           "; about paths\r\n"
           "[Paths]\r\n"
           "Src=/old/\r\n");
  TqelIniFile ini(path);
  // Section and key match in any case; the rewritten line loses the blanks around key and value,
  // and true is written as 1.
  ini.WriteBool("Options", "Batch", true);              // rewritten in place, file's spelling kept
  // The blank line and the comment before [Paths] stay with [Paths], so the new key lands above
  // them.
  ini.WriteString("OPTIONS", "DstSize", "E-Mail 5MB");  // after the section's last key
  ini.WriteString("Paths", "Dst", "/new/");
  ini.WriteString("Window", "Hints", "1");  // a new section at the end
  // The second key goes under the [Window] header that the previous call created, not under a new
  // one.
  ini.WriteString("Window", "KdmFile", "0");
  EXPECT_EQ(ReadAll(path),
            "; written by hand\r\n"
            "[options]\r\n"
            "BATCH=1\r\n"
            "Unknown=keep me\r\n"
            "DstSize=E-Mail 5MB\r\n"
            "\r\n"
            "; about paths\r\n"
            "[Paths]\r\n"
            "Src=/old/\r\n"
            "Dst=/new/\r\n"
            "[Window]\r\n"
            "Hints=1\r\n"
            "KdmFile=0\r\n");
}

TEST(IniFile, ReadsHandEditedFiles) {
  TTempFolder dir;
  std::string path = dir.Path() + "b.ini";
  // The file starts with a UTF-8 byte order mark and holds a line without "=", one key twice in
  // different case, an empty key, a quoted value, a Latin-1 byte, a repeated section, an unclosed
  // header and control bytes.
  WriteAll(path,
           "\xEF\xBB\xBF[Paths]\n"
           "orphan line without equals\n"
           "src=/first/\n"
           "Src=/second/\n"
           "=no key\n"
           "Quoted=\"  two blanks  \"\n"
           "Latin1=M\xFCnchen\n"
           "[Paths]\n"
           "Dst=/in a duplicate section/\n"
           "[Broken\n"
           "Key=under a broken header\n"
           "\x01\x02\xFF garbage\n");
  TqelIniFile ini(path);
  EXPECT_EQ(ini.ReadString("PATHS", "SRC", "-"), "/first/");  // the first wins
  // The surrounding double quotes are stripped and the blanks inside them kept.
  EXPECT_EQ(ini.ReadString("Paths", "Quoted", "-"), "  two blanks  ");
  // Only the byte that is not UTF-8 is replaced; the rest of the value reads unchanged.
  EXPECT_EQ(ini.ReadString("Paths", "Latin1", "-"), "M\xEF\xBF\xBDnchen");  // U+FFFD
  EXPECT_EQ(ini.ReadString("Paths", "Dst", "-"), "-");  // only the first section is searched
  // A header without its closing bracket still opens a section named by the text after the opening
  // bracket.
  EXPECT_EQ(ini.ReadString("Broken", "Key", "-"), "under a broken header");
  // A line without "=" defines no key, not even one named by the whole line.
  EXPECT_EQ(ini.ReadString("Paths", "orphan line without equals", "-"), "-");
  EXPECT_EQ(ini.ReadString("Missing", "Src", "default"), "default");

  // LF files stay LF, the mark stays in front.
  ini.WriteString("Paths", "Src", "/x/");
  std::string text = ReadAll(path);
  // These 13 bytes are the 3-byte mark, the header with its LF and the first two letters of the
  // orphan line, which the write kept.
  EXPECT_EQ(text.substr(0, 13), "\xEF\xBB\xBF[Paths]\nor");
  // The file had no CR, so the rewritten line got none either.
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(IniFile, MixedLineEndsStayAsTheyWere) {
  TTempFolder dir;
  std::string path = dir.Path() + "mixed.ini";
  // The four lines end in LF, CR LF, CR CR LF and a lone CR.
  WriteAll(path, "[S]\nA=1\r\nB=2\r\r\nC=3\r");
  TqelIniFile(path).WriteString("S", "A", "9");
  // Only A's value changes; each line keeps its own ending.
  EXPECT_EQ(ReadAll(path), "[S]\nA=9\r\nB=2\r\r\nC=3\r");
  // New lines end like the first; the last one's lone CR gets an LF, or it
  // would join them.
  TqelIniFile(path).WriteString("S", "D", "4");
  // D ends in LF like the first line, and the lone CR after C is followed by an added LF.
  EXPECT_EQ(ReadAll(path), "[S]\nA=9\r\nB=2\r\r\nC=3\r\nD=4\n");
  // C still reads as 3: its line end is not taken into the value.
  EXPECT_EQ(TqelIniFile(path).ReadString("S", "C", ""), "3");
}

// Whatever a garbled file holds, a value written is the value the next start
// reads, and the keys around it read as they did.
TEST(IniFile, GarbledFileKeepsWhatIsWritten) {
  // A run of bytes that are not valid UTF-8 on their own.
  const std::string nonUtf8(59, '\x92');
  struct {
    const char* name;
    std::string text;
  } files[] = {
      {"lone CR, then an unclosed header ending in CR CR", "0\r" + nonUtf8 + "\n[Options\r\r"},
      {"unclosed header ending in CR CR", "[Options\r\r"},
      {"header ending in CR CR", "[Options]\r\r"},
      {"key ending in CR CR", "[Options]\nDstSize=1\r\r"},
      {"lone CRs inside lines", "[Paths]\rSrc=/a/\r\n[Options]\nDstSize=1\rx\n"},
      {"unclosed header, LF", "[Options\nDstSize=old\n[Paths]\nSrc=/a/"},
      {"CR LF file ending in a lone CR", "[Paths]\r\nSrc=/a/\r\n[Options\r"},
      {"bytes that are not UTF-8", "\xFF\xFE[Options]\n\xC3(DstSize=\x80\nSrc\x92=1\n"},
      {"NUL bytes", std::string("[Options]\0\nDstSize=1\n[Paths]\0", 29)},
      {"mark only", "\xEF\xBB\xBF"},
      {"empty", ""},
  };
  // The values cover empty text, outer blanks, quotes, "=" with ";", and non-ASCII letters.
  const std::string values[] = {"5 MB", "", "  blanks  ", "\"quoted\"", "a=b;c", "Größe"};
  TTempFolder dir;
  const std::string path = dir.Path() + "garbled.ini";
  for (const auto& file : files) {
    for (const std::string& value : values) {
      // The file is restored before each value, so every write meets the garbled text and not an
      // earlier rewrite.
      WriteAll(path, file.text);
      // Whatever Src reads as in a garbled file, the write to [Options] must not change it.
      const std::string before = TqelIniFile(path).ReadString("Paths", "Src", "-");
      TqelIniFile(path).WriteString("Options", "DstSize", value);
      // A fresh object reads the file from disk, as the next start would.
      TqelIniFile again(path);
      EXPECT_EQ(again.ReadString("Options", "DstSize", "-"), value) << file.name << " / " << value;
      EXPECT_EQ(again.ReadString("Paths", "Src", "-"), before) << file.name << " / " << value;
    }
  }
}

TEST(IniFile, StringsRoundTripWhole) {
  TTempFolder dir;
  std::string path = dir.Path() + "c.ini";
  // Longer than 254 bytes and holding a non-ASCII letter.
  const std::string deep = "/home/ä/" + std::string(300, 'x') + "/";
  struct {
    const char* name;
    std::string value;
    std::string expected;
  } cases[] = {
      {"umlauts", "/home/Jürgen/Übergröße/", "/home/Jürgen/Übergröße/"},
      {"over 254 bytes", deep, deep},
      {"empty", "", ""},
      {"outer blanks", "  a b  ", "  a b  "},
      {"quoted", "\"q\"", "\"q\""},
      {"lone quote", "\"", "\""},
      {"equals and semicolon", "a=b;c", "a=b;c"},
      {"line break cut", "first\nsecond", "first"},
  };
  for (const auto& c : cases) {
    // One object writes and another reads, so each value goes through the file; a value with a
    // line break reads back only up to the break.
    TqelIniFile(path).WriteString("S", "K", c.value);
    EXPECT_EQ(TqelIniFile(path).ReadString("S", "K", "-"), c.expected) << c.name;
  }
  // Umlauts are stored as their UTF-8 bytes.
  TqelIniFile(path).WriteString("S", "K", "ü");
  EXPECT_NE(ReadAll(path).find("K=\xC3\xBC"), std::string::npos);
}

// Decimal text past the int32 range gives the default, hex up to 0xFFFFFFFF is taken as 32 bits
// (0xFFFFFFFF reads -1), and any trailing or foreign text gives the default; the boolean follows
// the integer: 0 is false, any other readable number true, unreadable text the default.
TEST(IniFile, IntegersAndBooleans) {
  struct {
    const char* text;
    int32_t integer;  // read with default -7
    bool boolean;     // read with default true
  } cases[] = {
      {"0", 0, false},          {"1", 1, true},
      {"-12", -12, true},       {"2147483647", 2147483647, true},
      {"2147483648", -7, true}, {"0x1F", 31, true},
      {"0X0", 0, false},        {"0xFFFFFFFF", -1, true},
      {"0x", -7, true},         {"0x1G", -7, true},
      {"12abc", -7, true},      {"", -7, true},
      {"yes", -7, true},        {"1.5", -7, true},
  };
  TTempFolder dir;
  std::string path = dir.Path() + "d.ini";
  for (const auto& c : cases) {
    TqelIniFile(path).WriteString("S", "V", c.text);
    TqelIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("S", "V", -7), c.integer) << c.text;
    EXPECT_EQ(ini.ReadBool("S", "V", true), c.boolean) << c.text;
  }
  TqelIniFile ini(path);
  // Typed writes store decimal text and 1 for true, as the reads below show.
  ini.WriteInteger("S", "N", -42);
  ini.WriteBool("S", "B", true);
  EXPECT_EQ(TqelIniFile(path).ReadString("S", "N", ""), "-42");
  EXPECT_EQ(TqelIniFile(path).ReadString("S", "B", ""), "1");
}

// The file holds the scrambled zip password: nobody but its owner reads it.
TEST(IniFile, FileIsTheOwnersAlone) {
  struct {
    const char* name;
    int before;  // -1: no file yet
    mode_t after;
  } cases[] = {
      {"new file", -1, 0600},
      {"readable by all", 0644, 0600},
      {"writable by all", 0666, 0600},
      {"group may read", 0640, 0600},
      {"read-only for its owner", 0400, 0400},
  };
  // With the umask at 0 nothing is masked off, so the mode seen is the one the code sets; the old
  // umask is put back after the loop.
  const mode_t umaskBefore = ::umask(0);  // the widest case: nothing taken off
  for (const auto& c : cases) {
    TTempFolder dir;
    const std::string path = dir.Path() + "mode.ini";
    // A negative Before leaves no file, so the write has to create it.
    if (c.before >= 0) {
      WriteAll(path, "[S]\nK=old\n");
      ::chmod(path.c_str(), static_cast<mode_t>(c.before));
    }
    TqelIniFile(path).WriteString("S", "K", "secret");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << c.name;
    // The mask keeps the permission bits and drops the file type; wider modes end at 0600, while
    // an owner-only 0400 stays 0400 and still takes the new value.
    EXPECT_EQ(info.st_mode & 07777, c.after) << c.name;
    EXPECT_EQ(TqelIniFile(path).ReadString("S", "K", "-"), "secret") << c.name;
  }
  ::umask(umaskBefore);
}

// Reading from a missing folder gives the default without error; only the write throws, and its
// message names the path.
TEST(IniFile, RefusedWriteNamesTheFile) {
  TTempFolder dir;
  std::string path = dir.Path() + "no/such/folder/e.ini";
  TqelIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
  try {
    ini.WriteString("S", "K", "v");
    // Reached only when the write does not throw.
    FAIL() << "no error";
  } catch (const EIniFileError& e) {
    EXPECT_EQ(std::string(e.what()), "In " + path + " kann nicht geschrieben werden");
  }
}

}  // namespace
}  // namespace kardomel
