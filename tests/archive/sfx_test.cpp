// SPDX-License-Identifier: GPL-3.0-or-later
// The self-extracting archive: written in one pass behind the stub, a valid
// ZIP for the usual readers, refused when its names would not unpack on
// Windows, and unpacked by the stub under wine (AES-256 and ZipCrypto),
// which refuses paths outside its target folder, names Windows cannot hold,
// a wrong password, a file that is there already and an entry beyond its
// size, each with its cause.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "archive_helpers.h"
#include "delivery/archive/archive_password.h"
#include "wine_runner.h"

namespace kardomel::testing {
namespace {

// Builds Paket/ with an umlaut name holding CRLF text, an empty hidden file and a 700000-byte file
// in a subfolder, set up as a self-extractor without stored paths; each test adds the password and
// method it needs.
struct TSfxFixture {
  TTempFolder Folder;
  TArchiveInput Input;
  // The trailing slash lets file names be appended to Root directly.
  std::string Root = Folder / "Paket/";
  explicit TSfxFixture(const std::string& stub) {
    ::mkdir(Root.c_str(), 0755);
    ::mkdir((Root + "Unterordner").c_str(), 0755);
    WriteFile(Root + "Übersicht.txt", "Grüße\r\n");
    WriteFile(Root + ".versteckt", "");
    WriteFile(Root + "Unterordner/daten.bin", PatternBytes(700000, 5));
    Input.Items = {Folder / "Paket"};
    Input.ArchivePath = Folder / "_Paket.exe";
    Input.SelfExtracting = true;
    Input.StubPath = stub;
    Input.StorePaths = false;
  }
};

// Declares stub in the calling test, so it must come first in the body, and skips the test when
// StubPath() yields an empty path.
#define REQUIRE_STUB()                 \
  const std::string stub = StubPath(); \
  if (stub.empty()) GTEST_SKIP() << "no sfx32pro.bin (x86_64-w64-mingw32-gcc missing)"

TEST(SfxTest, BeginsWithTheStubAndIsAValidZipForTheReaders) {
  REQUIRE_STUB();
  if (!HaveTool("unzip") || !HaveTool("7z") || !HaveTool("python3"))
    GTEST_SKIP() << "unzip, 7z or python3 is missing";
  TSfxFixture f(stub);
  f.Input.Encryption = TZipEncryption::ZipCrypto;  // the readers with ZipCrypto: AES below
  f.Input.Password = "Kennwort";
  TArchiveResult result = WriteArchive(f.Input);
  ASSERT_EQ(result.Outcome, TArchiveOutcome::Created);
  const std::string exe = ReadFile(f.Input.ArchivePath);
  const std::string stubBytes = ReadFile(stub);
  // The exe must begin with the unchanged stub, byte for byte, with the ZIP data following it.
  EXPECT_EQ(exe.substr(0, stubBytes.size()), stubBytes);
  // The reported size is that of the whole exe, stub included.
  EXPECT_EQ(result.Size, static_cast<int64_t>(exe.size()));

  int status = 0;
  std::string out =
      ShellOutput("unzip -t -P Kennwort " + Quote(f.Input.ArchivePath) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  // Even with status 0, a warning from unzip would mean it had to work around the stub in front;
  // none is allowed.
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  out = ShellOutput("7z t -pKennwort " + Quote(f.Input.ArchivePath) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(PythonDigests(f.Input.ArchivePath, "Kennwort"), DiskDigests(f.Root, ""));
  // One pass: no .zip beside it, no temporary file.
  EXPECT_EQ(ListNames(f.Folder.Path()), (std::vector<std::string>{"Paket", "_Paket.exe"}));
}

TEST(SfxTest, MissingStubIsNamed) {
  // The stub path cannot exist, so the writer must throw EArchiveFault carrying that path both in
  // Path() and in its message, and leave no exe behind.
  TSfxFixture f("/nonexistent/sfx32pro.bin");
  try {
    WriteArchive(f.Input);
    ADD_FAILURE() << "no failure";
  } catch (const EArchiveFault& fault) {
    EXPECT_EQ(fault.Path(), "/nonexistent/sfx32pro.bin");
    EXPECT_NE(std::string(fault.what()).find("/nonexistent/sfx32pro.bin"), std::string::npos);
  }
  EXPECT_FALSE(FileExists(f.Input.ArchivePath));
}

TEST(SfxTest, NamesWindowsCannotHoldAreRefusedBeforeTheExeIsWritten) {
  // Constructed with a stub path that does not exist; a real stub file is set below.
  TSfxFixture f("/nonexistent/stub-not-needed");
  WriteFile(f.Root + "README.txt", "eins");
  WriteFile(f.Root + "Readme.txt", "zwei");
  // Two names that differ only in case and one with a colon: the refusal must name each cause in
  // its German message.
  WriteFile(f.Root + "Meeting 10:30.txt", "drei");
  // Assigns the stub path and writes a fake stub in one expression, so that a missing stub cannot
  // explain the refusal.
  WriteFile(f.Input.StubPath = f.Folder / "stub.bin", "MZ-stub");
  try {
    WriteArchive(f.Input);
    ADD_FAILURE() << "no refusal";
  } catch (const EArchiveFault& fault) {
    const std::string text = fault.what();
    EXPECT_NE(text.find("README.txt und Readme.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("Meeting 10:30.txt: Zeichen :"), std::string::npos) << text;
  }
  // The names are checked before any output, so no partial exe exists.
  EXPECT_FALSE(FileExists(f.Input.ArchivePath));
  // An ordinary archive keeps them: its readers on Linux hold them apart.
  f.Input.SelfExtracting = false;
  f.Input.ArchivePath = f.Folder / "_Paket.zip";
  EXPECT_EQ(WriteArchive(f.Input).Outcome, TArchiveOutcome::Created);
}

TEST(SfxTest, EarlierFileOfTheNameIsReplacedOnlyAfterYes) {
  REQUIRE_STUB();
  // Runs once declining and once accepting, each time on a fresh folder with a file already at the
  // exe's path.
  for (bool yes : {false, true}) {
    TSfxFixture f(stub);
    WriteFile(f.Input.ArchivePath, "das Programm des Benutzers");
    TScriptedArchiveEvents events;
    events.ReplaceAnswer = yes;
    TArchiveResult result = WriteArchive(f.Input, events);
    // Exactly one question is asked either way, and it names the exe path.
    EXPECT_EQ(events.ReplaceQuestions, std::vector<std::string>{f.Input.ArchivePath}) << yes;
    if (yes) {
      EXPECT_EQ(result.Outcome, TArchiveOutcome::Replaced);
      EXPECT_TRUE(result.MadeByThisStep());
      // The replaced file now starts with the stub's "MZ" header.
      EXPECT_EQ(ReadFile(f.Input.ArchivePath).substr(0, 2), "MZ");
    } else {
      EXPECT_EQ(result.Outcome, TArchiveOutcome::Declined);
      EXPECT_EQ(ReadFile(f.Input.ArchivePath), "das Programm des Benutzers");
    }
    // Neither answer leaves a temporary file beside the exe.
    EXPECT_EQ(ListNames(f.Folder.Path()), (std::vector<std::string>{"Paket", "_Paket.exe"})) << yes;
  }
}

TEST(SfxTest, ExtractsUnderWineByteIdentically) {
  REQUIRE_STUB();
  if (!WineReady()) GTEST_SKIP() << "wine is missing";
  using enum TZipEncryption;
  const struct {
    const char* name;
    TZipEncryption method;
    std::string password;  // UTF-8, as typed
    bool by7z;             // the archive made by 7z and put behind the stub
  } cases[] = {
      {"no password", Aes256, "", false},
      {"ZipCrypto, Windows-1252 password", ZipCrypto, "Käse€", false},
      {"AES-256, umlaut password", Aes256, "Käse€ü", false},
      {"AES-256 by 7z", Aes256, "geheim", true},
  };
  for (const auto& c : cases) {
    TSfxFixture f(stub);
    // Full paths are stored, so the stub recreates the fixture root below the target, without its
    // leading slash.
    f.Input.StorePaths = true;
    f.Input.Encryption = c.method;
    // The archive gets the method's password bytes, while the stub receives the typed UTF-8 text
    // through /P and must arrive at the same bytes itself.
    f.Input.Password = ArchivePasswordBytes(c.password, c.method).value();
    if (c.by7z) {
      // Without 7z this case is passed over silently rather than reported as skipped.
      if (!HaveTool("7z")) continue;
      const std::string zip = f.Folder / "7z.zip";
      ASSERT_EQ(Shell("7z a -tzip -mem=AES256 -p" + Quote(c.password) + " " + Quote(zip) + " " +
                      Quote(f.Root) + " >/dev/null"),
                0);
      // Plain concatenation: the offsets 7z wrote do not include the stub's size, so the stub must
      // find the entries despite that shift.
      ASSERT_EQ(Shell("cat " + Quote(stub) + " " + Quote(zip) + " > " + Quote(f.Input.ArchivePath)),
                0);
    } else {
      ASSERT_EQ(WriteArchive(f.Input).Outcome, TArchiveOutcome::Created) << c.name;
    }
    const std::string target = f.Folder / "frisch/";
    // The target is handed over as a Windows path obtained from WinePath.
    std::string args = "/S " + Quote("/D=" + WinePath(target));
    // With no password, /P is left out entirely.
    if (!c.password.empty()) args += " " + Quote("/P=" + c.password);
    std::string err;
    ASSERT_EQ(RunUnderWine(f.Input.ArchivePath, args, &err), 0) << c.name << "\n" << err;
    // 7z stores the entries under Paket/, relative to the folder it was given, so both sides are
    // compared relative to their parent folders.
    const std::string unpacked = c.by7z ? target + "Paket/" : target + f.Root.substr(1);
    EXPECT_EQ(DiskDigests(unpacked, target), DiskDigests(f.Root, c.by7z ? f.Folder.Path() : "/"))
        << c.name;
  }
}

TEST(SfxTest, WrongOrMissingPasswordFails) {
  REQUIRE_STUB();
  if (!WineReady()) GTEST_SKIP() << "wine is missing";
  for (TZipEncryption method : {TZipEncryption::Aes256, TZipEncryption::ZipCrypto}) {
    TSfxFixture f(stub);
    f.Input.Encryption = method;
    f.Input.Password = "richtig";
    ASSERT_EQ(WriteArchive(f.Input).Outcome, TArchiveOutcome::Created);
    // A wrong password, one that differs only in case, and an empty argument without /P must each
    // fail with the same message.
    for (const std::string password : {"/P=falsch", "/P=Richtig", ""}) {
      // Every attempt reuses the same target, so a file left by one attempt would also fail the
      // check after the next.
      const std::string target = f.Folder / "ziel/";
      std::string err;
      EXPECT_NE(RunUnderWine(f.Input.ArchivePath,
                             "/S " + Quote("/D=" + WinePath(target)) + " " + Quote(password), &err),
                0)
          << password;
      EXPECT_NE(err.find("Das Passwort ist falsch."), std::string::npos) << password << err;
      // A file whose check failed is not left behind half right.
      EXPECT_EQ(Shell("test -z \"$(find " + Quote(target) + " -type f 2>/dev/null)\""), 0)
          << password;
    }
  }
}

TEST(SfxTest, RefusesEntriesOutsideTheTargetFolder) {
  REQUIRE_STUB();
  if (!WineReady()) GTEST_SKIP() << "wine is missing";
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing";
  // Appended by python3's zipfile, whose offsets count from the start of
  // the file as ours do.
  static const char script[] = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "a") as z:
    z.writestr("harmlos.txt", "ok")
    z.writestr(bytes.fromhex(sys.argv[2]).decode(), "böse")
)";
  // Parent steps with either separator, an absolute path, a drive letter and a leading backslash:
  // each must be refused.
  for (const std::string name : {"../boese.txt", "a/../../boese.txt", "a\\..\\..\\boese.txt",
                                 "/boese.txt", "C:/boese.txt", "\\boese.txt"}) {
    TTempFolder folder;
    const std::string exe = folder / "manipuliert.exe";
    // A copy of the bare stub, to which zipfile then appends an archive.
    WriteFile(exe, ReadFile(stub));
    std::string hex;
    // Hex-encodes the name so that backslashes and dots reach Python untouched by the shell; "../"
    // becomes 2e2e2f.
    for (unsigned char ch : name) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02x", ch);
      hex += digits;
    }
    int status = 0;
    std::string out = ShellOutput(
        "python3 -c " + Quote(script) + " " + Quote(exe) + " " + hex + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    ::mkdir((folder / "a").c_str(), 0755);
    ::mkdir((folder / "a/b").c_str(), 0755);
    // The nested target makes each escape tried land inside the temporary folder, where the find
    // below can see it; "../boese.txt" would reach a/b/boese.txt.
    const std::string target = folder / "a/b/ziel/";
    // harmlos.txt is stored before the bad name, so the stub must check every entry before it
    // writes any.
    EXPECT_NE(RunUnderWine(exe, "/S " + Quote("/D=" + WinePath(target))), 0) << name;
    // Nothing extracted at all, not even the harmless entry.
    EXPECT_EQ(
        Shell("test -z \"$(find " + Quote(folder.Path()) + " -type f ! -name manipuliert.exe)\""),
        0)
        << name;
  }
}

// Archives the writer would refuse, crafted by python3's zipfile behind the
// stub: each is refused with its own cause, and no file is left behind.
TEST(SfxTest, RefusesNamesWindowsCannotHoldDuplicatesAndBombs) {
  REQUIRE_STUB();
  if (!WineReady()) GTEST_SKIP() << "wine is missing";
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing";
  // Each case argument selects one crafted archive; any other value becomes an entry name after a
  // harmless first entry.
  static const char script[] = R"(
import sys, warnings, zipfile
warnings.simplefilter("ignore")
case = sys.argv[2]
with zipfile.ZipFile(sys.argv[1], "a", zipfile.ZIP_DEFLATED) as z:
    if case == "case":
        z.writestr("README.txt", "eins")
        z.writestr("Readme.txt", "zwei")
    elif case == "twice":
        z.writestr("a.txt", "eins")
        z.writestr("a.txt", "zwei")
    elif case == "bomb":
        z.writestr("klein.txt", bytes(8 << 20))
        z.infolist()[-1].file_size = 10
    else:
        z.writestr("harmlos.txt", "ok")
        z.writestr(case, "x")
)";
  // Exact duplicates share the wording of case-only clashes; a folder ending in a dot and a device
  // name such as CON count as names Windows cannot create; the bomb holds 8 MiB of zeros while its
  // central directory declares 10 bytes.
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"case", "nur in Groß- und Kleinschreibung"},
      {"twice", "nur in Groß- und Kleinschreibung"},
      {"Meeting 10:30.txt", "Namen, den Windows nicht anlegen kann"},
      {"a<b>.txt", "Namen, den Windows nicht anlegen kann"},
      {"ordner./x.txt", "Namen, den Windows nicht anlegen kann"},
      {"CON.txt", "Namen, den Windows nicht anlegen kann"},
      {"bomb", "größer, als das Archiv angibt"},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    const std::string exe = folder / "manipuliert.exe";
    WriteFile(exe, ReadFile(stub));
    int status = 0;
    const std::string out = ShellOutput(
        "python3 -c " + Quote(script) + " " + Quote(exe) + " " + Quote(c.name) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    const std::string target = folder / "ziel/";
    std::string err;
    EXPECT_NE(RunUnderWine(exe, "/S " + Quote("/D=" + WinePath(target)), &err), 0) << c.name;
    // The cause is recognised by its German wording in the stub's error output.
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
    // No file but the exe may remain, whatever the case.
    EXPECT_EQ(Shell("test -z \"$(find " + Quote(folder.Path()) + " -type f ! -name " +
                    "manipuliert.exe)\""),
              0)
        << c.name;
  }
}

// A file that is there already is never overwritten silently: refused
// without /O, replaced with it.
TEST(SfxTest, AnExistingFileIsReplacedOnlyWhenAsked) {
  REQUIRE_STUB();
  if (!WineReady()) GTEST_SKIP() << "wine is missing";
  TSfxFixture f(stub);
  ASSERT_EQ(WriteArchive(f.Input).Outcome, TArchiveOutcome::Created);
  const std::string target = f.Folder / "ziel/";
  ::mkdir(target.c_str(), 0755);
  // A file with other content at a name the archive holds.
  WriteFile(target + "Übersicht.txt", "meine eigene Fassung");
  const std::string to = "/S " + Quote("/D=" + WinePath(target));
  std::string err;
  EXPECT_NE(RunUnderWine(f.Input.ArchivePath, to, &err), 0);
  // The message must say that the file exists and name it.
  EXPECT_NE(err.find("bereits vorhanden"), std::string::npos) << err;
  EXPECT_NE(err.find("Übersicht.txt"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(target + "Übersicht.txt"), "meine eigene Fassung");
  // Nothing else of the archive was created either, neither the subfolder nor the hidden file.
  EXPECT_EQ(ListNames(target), std::vector<std::string>{"Übersicht.txt"});
  EXPECT_EQ(RunUnderWine(f.Input.ArchivePath, to + " /O"), 0);
  // With /O the file is replaced by the archived content, its CRLF line end intact.
  EXPECT_EQ(ReadFile(target + "Übersicht.txt"), "Grüße\r\n");
}

}  // namespace
}  // namespace kardomel::testing
