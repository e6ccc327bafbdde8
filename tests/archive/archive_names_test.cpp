// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's target path, the password bytes and the entry names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "archive_helpers.h"
#include "delivery/archive/archive_name.h"
#include "delivery/archive/archive_password.h"
#include "delivery/archive/windows_names.h"
#include "delivery/archive/zip_entries.h"

namespace kardomel::testing {
namespace {

TEST(ArchiveNamesTest, TargetPath) {
  const struct {
    const char* path;
    bool sfx;
    const char* expected;
  } cases[] = {
      {"/home/u/_bericht.zip", false, "/home/u/_bericht.zip"},
      {"/home/u/_bericht.exe", false, "/home/u/_bericht.zip"},
      {"/home/u/_bericht.exe", true, "/home/u/_bericht.exe"},
      {"/home/u/_bericht.zip", true, "/home/u/_bericht.exe"},
      {"/home/u/_bericht", false, "/home/u/_bericht.zip"},
      {"/home/u/_bericht", true, "/home/u/_bericht.exe"},
      {"  /home/u/_Daten.ZIP  ", false, "/home/u/_Daten.ZIP"},
      {"/home/archiv.zip.alt/_daten.txt", false, "/home/archiv.zip.alt/_daten.txt"},
  };
  // The extension becomes .zip or .exe as Sfx asks, and a missing one is added. An existing .zip
  // keeps its case (.ZIP stays), surrounding spaces are trimmed, and a .txt name stays as it is
  // even below a folder whose name contains .zip.
  for (const auto& c : cases)
    EXPECT_EQ(ArchiveTargetPath(c.path, c.sfx), c.expected) << c.path << " sfx " << c.sfx;
}

TEST(ArchiveNamesTest, PasswordBytesAreWindows1252OrRefused) {
  EXPECT_EQ(ArchivePasswordBytes("geheim"), "geheim");
  // In Windows-1252, ü is FC, ß is DF and € is 80; the e is written as \x65 because a plain 'e'
  // would run on into the preceding hex escape.
  EXPECT_EQ(ArchivePasswordBytes("Grüße€"), "Gr\xFC\xDF\x65\x80");
  EXPECT_EQ(ArchivePasswordBytes(""), "");
  // A character with no Windows-1252 byte, such as Cyrillic or the check mark below, refuses the
  // whole password rather than dropping the character.
  EXPECT_EQ(ArchivePasswordBytes("Пароль"), std::nullopt);
  EXPECT_EQ(ArchivePasswordBytes("ab✓"), std::nullopt);
}

TEST(ArchiveNamesTest, EntryNamesWithAndWithoutPaths) {
  TTempFolder folder;
  ::mkdir((folder / "Ordner").c_str(), 0755);
  ::mkdir((folder / "Ordner/.tief").c_str(), 0755);
  ::mkdir((folder / "Ordner/leer").c_str(), 0755);
  WriteFile(folder / "Ordner/.tief/.rc", "x");
  WriteFile(folder / "Ordner/ä.txt", "y");
  WriteFile(folder / "daten.txt", "z");
  // With paths stored, entry names are the absolute paths without their leading '/'.
  const std::string base = folder.Path().substr(1);  // without the leading '/'
  const struct {
    bool storePaths;
    std::vector<std::string> expected;
  } cases[] = {
      {true,
       {base + "Ordner/.tief/.rc", base + "Ordner/leer/", base + "Ordner/ä.txt",
        base + "daten.txt"}},
      {false, {".rc", "daten.txt", "ä.txt"}},
  };
  // With paths, hidden files and the empty folder leer/ (ending in '/') are entries; without
  // paths, only files appear by bare name and the empty folder is dropped.
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const TZipEntry& entry :
         CollectZipEntries(*TEnv::Default(), {folder / "Ordner/", folder / "daten.txt"},
                           c.storePaths)
             .Entries)
      names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.expected) << "store paths " << c.storePaths;
  }
}

// A link back up the tree is walked once; pipes, sockets, links that lead
// nowhere and link loops are skipped and listed, not a failure of the step.
TEST(ArchiveNamesTest, LinksAndSpecialFilesAreWalkedOnceOrSkipped) {
  TTempFolder folder;
  const std::string a = folder / "a";
  ::mkdir(a.c_str(), 0755);
  WriteFile(a + "/f.txt", "f");
  // zurück points at the temp folder, an ancestor of a, so walking it would reach f.txt again; the
  // check below counts its copies.
  ASSERT_EQ(::symlink(folder.Path().c_str(), (a + "/zurück").c_str()), 0);
  ASSERT_EQ(::symlink((a + "/fehlt").c_str(), (a + "/ins-leere").c_str()), 0);
  ASSERT_EQ(::symlink((a + "/schleife2").c_str(), (a + "/schleife1").c_str()), 0);
  ASSERT_EQ(::symlink((a + "/schleife1").c_str(), (a + "/schleife2").c_str()), 0);
  ASSERT_EQ(::mkfifo((a + "/rohr").c_str(), 0644), 0);
  const TZipSelection selection = CollectZipEntries(*TEnv::Default(), {a}, true);
  int copies = 0;
  // The bool adds 1 for each entry whose source ends in f.txt.
  for (const TZipEntry& entry : selection.Entries) copies += entry.SourcePath.ends_with("f.txt");
  EXPECT_EQ(copies, 1);
  // The skipped entries come sorted by path, each with a German reason; the link back up the tree
  // is not among them.
  const std::vector<TSkippedEntry> expected = {
      {a + "/ins-leere", "Verknüpfung ohne Ziel"},
      {a + "/rohr", "benannte Pipe (FIFO)"},
      {a + "/schleife1", "Verknüpfung, die auf sich selbst zeigt"},
      {a + "/schleife2", "Verknüpfung, die auf sich selbst zeigt"},
  };
  EXPECT_EQ(selection.Skipped, expected);
}

// Names the self-extractor could not unpack on Windows as they are.
TEST(ArchiveNamesTest, NamesWindowsCannotHoldOrTellApart) {
  // An entry counts as a folder when its name ends in '/'.
  const auto entries = [](std::vector<std::string> names) {
    std::vector<TZipEntry> result;
    for (const std::string& name : names) {
      TZipEntry entry;
      entry.Name = name;
      entry.IsFolder = name.ends_with('/');
      result.push_back(entry);
    }
    return result;
  };
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> expected;
  } cases[] = {
      {{"README.txt", "Docs/a.txt", "docs/b.txt", "Straße/ä.txt", "CONSOLE.txt", "leer/"}, {}},
      {{"README.txt", "Readme.txt"},
       {"README.txt und Readme.txt: nur in Groß- und Kleinschreibung verschieden"}},
      {{"Ärger.txt", "ärger.TXT"},
       {"Ärger.txt und ärger.TXT: nur in Groß- und Kleinschreibung verschieden"}},
      {{"Daten", "daten/x.txt"}, {"Daten und daten: nur in Groß- und Kleinschreibung verschieden"}},
      {{"Meeting 10:30.txt"}, {"Meeting 10:30.txt: Zeichen : im Namen"}},
      {{"a<b>.txt"}, {"a<b>.txt: Zeichen < im Namen"}},
      {{"frage?/x.txt"}, {"frage?/x.txt: Zeichen ? im Namen"}},
      {{"tab\there.txt"}, {"tab\there.txt: Steuerzeichen im Namen"}},
      {{"ende.", "ende /x"},
       {"ende.: Punkt oder Leerzeichen am Ende des Namens",
        "ende /x: Punkt oder Leerzeichen am Ende des Namens"}},
      {{"con", "x/LPT1.txt", "aux/"},
       {"con: reservierter Gerätename", "x/LPT1.txt: reservierter Gerätename",
        "aux: reservierter Gerätename"}},
  };
  // The cases show which names count: folders that differ only in case (Docs, docs) are not
  // reported, but a file and a folder that do are. Case folding covers ä and Ä. Device names are
  // checked per path component and ignore an extension (LPT1.txt) or a trailing '/' (aux), while
  // CONSOLE.txt is accepted. A trailing dot or space counts in any component.
  for (const auto& c : cases)
    EXPECT_EQ(WindowsNameConflicts(entries(c.names)), c.expected) << c.names.front();
}

}  // namespace
}  // namespace kardomel::testing
