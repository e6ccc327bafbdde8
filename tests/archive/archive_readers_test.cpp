// SPDX-License-Identifier: GPL-3.0-or-later
// Archives of the libzip writer as three independent readers see them:
// unzip, 7-Zip and python3's zipfile, with and without a password, with
// AES-256 and with ZipCrypto.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "archive_helpers.h"
#include "delivery/archive/archive_password.h"

namespace kardomel::testing {
namespace {

// A tree with hidden files, umlaut names, an empty folder and a file
// big enough for deflate to matter.
struct TTree {
  TTempFolder Folder;
  std::string Root = Folder / "Bäume/";
  TTree() {
    ::mkdir(Root.c_str(), 0755);
    ::mkdir((Root + ".versteckt").c_str(), 0755);
    ::mkdir((Root + "leer").c_str(), 0755);
    WriteFile(Root + "Größe.txt", "Grüße aus Köln\n");
    WriteFile(Root + ".hidden", "hidden\n");
    WriteFile(Root + ".versteckt/inner.bin", PatternBytes(300000, 3));
    WriteFile(Root + "leer.txt", "");
  }
  std::string Archive() const { return Folder / "out/_Bäume.zip"; }
};

TArchiveInput InputFor(const TTree& tree, const std::string& password,
                       TZipEncryption method = TZipEncryption::ZipCrypto) {
  ::mkdir((tree.Folder / "out").c_str(), 0755);
  TArchiveInput input;
  input.Items = {tree.Folder / "Bäume"};
  input.ArchivePath = tree.Archive();
  input.Encryption = method;
  input.Password = ArchivePasswordBytes(password, method).value();
  return input;
}

// "name<TAB>sha256" lines of what 7z unpacks with the typed Password, given
// as UTF-8 in a UTF-8 locale as a user's shell would.
std::string SevenZipDigests(const std::string& archive, const std::string& password, int* status) {
  TTempFolder out;
  const std::string log = ShellOutput("LC_ALL=C.UTF-8 7z x -y -p" + Quote(password) + " -o" +
                                          Quote(out.Path()) + " " + Quote(archive) + " 2>&1",
                                      status);
  if (*status != 0) return log;
  return DiskDigests(out.Path() + "/", out.Path() + "/");
}

TEST(ArchiveReadersTest, TheReadersOpenEachMethodWithTheTypedPassword) {
  if (!HaveTool("unzip") || !HaveTool("7z") || !HaveTool("python3"))
    GTEST_SKIP() << "unzip, 7z or python3 is missing";
  using enum TZipEncryption;
  const struct {
    const char* name;
    TZipEncryption method;
    std::string password;  // UTF-8, as the user typed it
    bool linuxReadsTyped;  // unzip, 7z and Python open it with the typed text
  } cases[] = {
      {"no password", Aes256, "", true},
      {"AES-256, ascii", Aes256, "geheim42", true},
      {"AES-256, umlaut and euro", Aes256, "Käse€ü", true},
      {"AES-256, beyond Windows-1252", Aes256, "Пароль日本", true},
      {"ZipCrypto, ascii", ZipCrypto, "geheim42", true},
      {"ZipCrypto, Windows-1252", ZipCrypto, "Käse€", false},
  };
  for (const auto& c : cases) {
    TTree tree;
    const TArchiveInput input = InputFor(tree, c.password, c.method);
    TArchiveResult result = WriteArchive(input);
    ASSERT_EQ(result.Outcome, TArchiveOutcome::Created) << c.name;
    EXPECT_EQ(result.Added, 5) << c.name;  // four files and the empty folder
    EXPECT_EQ(result.Size, FileSize(tree.Archive())) << c.name;
    const std::string expected = DiskDigests(tree.Root, "/");

    int status = 0;
    EXPECT_EQ(SevenZipDigests(tree.Archive(), c.password, &status) == expected, c.linuxReadsTyped)
        << c.name;
    if (c.method == Aes256 && !c.password.empty()) continue;  // unzip and Python lack AES
    // ZipCrypto opens with its Windows-1252 bytes, as on Windows.
    std::string out = ShellOutput(
        "unzip -t -P " + Quote(input.Password) + " " + Quote(tree.Archive()) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << c.name << "\n" << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << c.name << "\n" << out;
    EXPECT_EQ(PythonDigests(tree.Archive(), input.Password), expected) << c.name;
  }
}

TEST(ArchiveReadersTest, EntriesAreEncryptedExactlyWhenThereIsAPassword) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing";
  static const char script[] = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(sorted({(i.flag_bits & 1, i.compress_type) for i in z.infolist() if not i.is_dir()}))
)";
  // AES entries carry method 99 and the real method in their extra field.
  const struct {
    std::string password;
    TZipEncryption method;
    const char* expected;
  } cases[] = {
      {"", TZipEncryption::Aes256, "[(0, 8)]\n"},
      {"pw", TZipEncryption::ZipCrypto, "[(1, 8)]\n"},
      {"pw", TZipEncryption::Aes256, "[(1, 99)]\n"},
  };
  for (const auto& c : cases) {
    TTree tree;
    ASSERT_EQ(WriteArchive(InputFor(tree, c.password, c.method)).Outcome, TArchiveOutcome::Created);
    EXPECT_EQ(Python(script, tree.Archive(), ""), c.expected) << "password '" << c.password << "'";
  }
}

TEST(ArchiveReadersTest, WrongPasswordIsRefusedByTheReaders) {
  if (!HaveTool("unzip") || !HaveTool("python3") || !HaveTool("7z"))
    GTEST_SKIP() << "unzip, 7z or python3 is missing";
  TTree aes;
  ASSERT_EQ(WriteArchive(InputFor(aes, "richtig", TZipEncryption::Aes256)).Outcome,
            TArchiveOutcome::Created);
  EXPECT_NE(Shell("7z t -pfalsch " + Quote(aes.Archive()) + " >/dev/null 2>&1"), 0);
  TTree tree;
  ASSERT_EQ(WriteArchive(InputFor(tree, "richtig")).Outcome, TArchiveOutcome::Created);
  EXPECT_NE(Shell("unzip -t -P falsch " + Quote(tree.Archive()) + " >/dev/null 2>&1"), 0);
  int status = 0;
  Python(
      "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nz.setpassword(b'falsch')\n"
      "[z.read(i) for i in z.infolist() if not i.is_dir()]",
      tree.Archive(), "", &status);
  EXPECT_NE(status, 0);
}

TEST(ArchiveReadersTest, HighCompressionIsSmallerOnText) {
  TTempFolder folder;
  std::string text;
  for (int i = 0; text.size() < 2000000; ++i)
    text += "Zeile " + std::to_string(i * 7919 % 100003) + ": Kardomel teilt Dateien in Teile. " +
            std::to_string(i % 97) + "\n";
  WriteFile(folder / "text.txt", text);
  int64_t sizes[2];
  int levels[2] = {4, 9};
  for (int k = 0; k < 2; ++k) {
    TArchiveInput input;
    input.Items = {folder / "text.txt"};
    input.ArchivePath = folder / ("level" + std::to_string(levels[k]) + ".zip");
    input.Level = levels[k];
    sizes[k] = WriteArchive(input).Size;
  }
  EXPECT_GT(sizes[0], 0);
  EXPECT_LT(sizes[1], sizes[0]);
}

}  // namespace
}  // namespace kardomel::testing
