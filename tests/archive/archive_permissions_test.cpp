// SPDX-License-Identifier: GPL-3.0-or-later
// Who may read what the zip step writes: a new archive is created with the
// read and write bits all its files share, so that private files give a
// private archive (and so private parts); every entry keeps its file's bits
// for unpacking; an updated archive keeps its own bits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "archive_helpers.h"
#include "fakes/file_mode.h"

namespace kardomel::testing {
namespace {

// "name mode" lines of every entry, as python3's zipfile reads the bits an
// unpacking tool gives the file.
std::string EntryModes(const std::string& archive) {
  static const char script[] = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in sorted(z.infolist(), key=lambda i: i.filename):
        print(i.filename, oct(i.external_attr >> 16))
)";
  return Python(script, archive, "");
}

// The stored mode of a file entry with the bits Mode, as EntryModes prints it.
std::string FileMode(uint32_t mode) {
  char text[16];
  std::snprintf(text, sizeof text, "0o100%03o", mode);
  return text;
}

TEST(ArchivePermissionsTest, ANewArchiveHasTheBitsAllItsFilesShareAndEachEntryItsOwn) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing";
  TUmask mask(022);
  const struct {
    const char* name;
    uint32_t a, b;
    uint32_t archive;
  } cases[] = {
      {"two private files", 0600, 0600, 0600},
      {"one private among readable ones", 0644, 0600, 0600},
      {"readable by the group and by others: by nobody else", 0640, 0604, 0600},
      {"readable files", 0644, 0644, 0644},
      {"execute bits are no archive's", 0755, 0755, 0644},
      {"the umask still applies", 0666, 0666, 0644},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    WriteFile(folder / "a.txt", "a");
    WriteFile(folder / "b.txt", "b");
    ASSERT_EQ(::chmod((folder / "a.txt").c_str(), c.a), 0);
    ASSERT_EQ(::chmod((folder / "b.txt").c_str(), c.b), 0);
    TArchiveInput input;
    input.Items = {folder / "a.txt", folder / "b.txt"};
    input.ArchivePath = folder / "neu.zip";
    input.StorePaths = false;
    ASSERT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Created) << c.name;
    EXPECT_EQ(ModeOf(input.ArchivePath), c.archive) << c.name;
    EXPECT_EQ(EntryModes(input.ArchivePath),
              "a.txt " + FileMode(c.a) + "\nb.txt " + FileMode(c.b) + "\n")
        << c.name;
  }
}

// A new archive in place of a file (after the password warning, or a
// self-extractor the user allowed to replace) is no easier to read than
// either that file or the files it packs.
TEST(ArchivePermissionsTest, ANewArchiveInPlaceOfAFileIsNoWiderThanEither) {
  TUmask mask(022);
  const struct {
    uint32_t earlier, file, archive;
  } cases[] = {{0644, 0600, 0600}, {0600, 0644, 0600}, {0640, 0644, 0640}};
  for (const auto& c : cases) {
    TTempFolder folder;
    WriteFile(folder / "a.txt", "a");
    ASSERT_EQ(::chmod((folder / "a.txt").c_str(), c.file), 0);
    WriteFile(folder / "neu.zip", "kein Archiv");
    ASSERT_EQ(::chmod((folder / "neu.zip").c_str(), c.earlier), 0);
    TArchiveInput input;
    input.Items = {folder / "a.txt"};
    input.ArchivePath = folder / "neu.zip";
    input.ReplaceExisting = true;
    ASSERT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Replaced) << c.earlier;
    EXPECT_EQ(ModeOf(input.ArchivePath), c.archive) << std::oct << c.earlier << " " << c.file;
  }
}

// The user chose who may read the archive: an update keeps it, whatever
// the files added, while the new entry keeps its file's bits.
TEST(ArchivePermissionsTest, AnUpdatedArchiveKeepsItsBitsAndTheNewEntryItsFilesBits) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing";
  TUmask mask(022);
  TTempFolder folder;
  WriteFile(folder / "alt.txt", "alt");
  TArchiveInput input;
  input.Items = {folder / "alt.txt"};
  input.ArchivePath = folder / "archiv.zip";
  input.StorePaths = false;
  ASSERT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Created);
  ASSERT_EQ(::chmod(input.ArchivePath.c_str(), 0664), 0);
  WriteFile(folder / "privat.txt", "privat");
  ASSERT_EQ(::chmod((folder / "privat.txt").c_str(), 0600), 0);
  input.Items.push_back(folder / "privat.txt");
  ASSERT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Updated);
  EXPECT_EQ(ModeOf(input.ArchivePath), 0664u) << "kept, though wider than the umask gives";
  EXPECT_EQ(EntryModes(input.ArchivePath), "alt.txt 0o100644\nprivat.txt 0o100600\n");
}

// A folder kept as an empty entry unpacks with its own bits; it does not
// narrow the archive, which holds no file of it.
TEST(ArchivePermissionsTest, AnEmptyFolderEntryKeepsItsBits) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing";
  TUmask mask(022);
  TTempFolder folder;
  ASSERT_EQ(::mkdir((folder / "baum").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((folder / "baum/leer").c_str(), 0700), 0);
  WriteFile(folder / "baum/a.txt", "a");
  TArchiveInput input;
  input.Items = {folder / "baum"};
  input.ArchivePath = folder / "baum.zip";
  ASSERT_EQ(WriteArchive(input).Outcome, TArchiveOutcome::Created);
  EXPECT_EQ(ModeOf(input.ArchivePath), 0644u);
  const std::string modes = EntryModes(input.ArchivePath);
  EXPECT_NE(modes.find("baum/leer/ 0o40700\n"), std::string::npos) << modes;
}

}  // namespace
}  // namespace kardomel::testing
