// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_options.h"

#include "app/cli/cli_args.h"
#include "support/numbers.h"

namespace kardomel {
namespace {

// Only the two names that ZipEncryptionName gives are accepted; anything else is a usage error.
// Because the name is checked first, ZipEncryptionOf's Aes256 fallback never stands in for an
// unknown name here.
TZipEncryption EncryptionOf(const std::string& name) {
  if (name != ZipEncryptionName(TZipEncryption::Aes256) &&
      name != ZipEncryptionName(TZipEncryption::ZipCrypto))
    throw TUsageError("--encryption erwartet aes256 oder zipcrypto: " + name);
  return ZipEncryptionOf(name, TZipEncryption::Aes256);
}

// Values from 1 to 100 are accepted, so "50" gives 50 and "101" is refused. A text that
// StrToInt64Def reads as its default 0 is refused just like "0".
int RecoveryPercentOf(const std::string& text) {
  const int64_t percent = StrToInt64Def(text, 0);
  if (percent < 1 || percent > 100)
    throw TUsageError("--recovery erwartet einen Prozentsatz von 1 bis 100: " + text);
  return static_cast<int>(percent);
}

// Every zip option asks for the archive, a password file for protection.
void ZipAsked(TCliArgs& args) {
  // Each zip option calls this, so the option order does not matter. Any zip option turns on the
  // archive, and a password file already given also turns on encryption.
  args.Zip.Zip = true;
  if (args.Zip.PasswordFile) args.Zip.Encrypt = true;
}

using TArgs = TCliArgs;
using TValue = const std::string&;

}  // namespace

// The table is built once, on the first call, as a function-local static. Capture-less lambdas
// convert to the plain Take function pointer. Switches, whose Value is null, ignore the text
// passed to Take.
const std::vector<TCliOption>& CliOptions() {
  // An option's place in this list is its place in the help. Its Commands mask decides which
  // commands accept it and which commands' help lists it.
  static const std::vector<TCliOption> kOptions = {
      {"--size", 'b', kCmdCut, "GRÖSSE",
       "Teilgröße (siehe Größen); ohne --size und --count:\n3.5\" HD 1,44MB",
       [](TArgs& a, TValue v) { a.Size = v; }},
      {"--count", 'n', kCmdCut, "N", "Anzahl der Teile; die Größe wird daraus berechnet",
       [](TArgs& a, TValue v) { a.Count = v; }},
      {"--name", 0, kCmdSplit, "NAME",
       "Name der Datei, die von der Standardeingabe (DATEI -)\ngeteilt wird",
       [](TArgs& a, TValue v) { a.Name = v; }},
      {"--dest", 0, kCmdSplit | kCmdJoin, "ORDNER",
       "Teile (split) bzw. Zieldatei (join) in diesen Ordner",
       [](TArgs& a, TValue v) { a.Dest = v; }},
      {"--output", 'o', kCmdJoin, "DATEI",
       "Name (und Ordner) der Zieldatei; - schreibt sie auf\ndie Standardausgabe",
       [](TArgs& a, TValue v) { a.Output = v; }},
      {"--ext", 0, kCmdJoin, "ENDUNG", "Dateiendung der Zieldatei, wenn keine KDM-Datei\nsie nennt",
       [](TArgs& a, TValue v) { a.Ext = v; }},
      {"--no-kdm", 0, kCmdCut, nullptr, "keine KDM-Datei erzeugen",
       [](TArgs& a, TValue) { a.NoKdm = true; }},
      {"--no-bat", 0, kCmdCut, nullptr, "keine Batch-Datei erzeugen",
       [](TArgs& a, TValue) { a.NoBat = true; }},
      {"--checksums", 0, kCmdCut, nullptr,
       "Prüfsummen erzeugen: NAME.sha256 (für sha256sum -c)\nund NAME.crc",
       [](TArgs& a, TValue) { a.Checksums = true; }},
      {"--sh", 0, kCmdCut, nullptr,
       "Shell-Skript NAME.sh erzeugen, das die Teile unter\nLinux und macOS zusammensetzt",
       [](TArgs& a, TValue) { a.ShellScript = true; }},
      {"--recovery", 0, kCmdCut, "PROZENT",
       "Wiederherstellungsdaten (PAR2) NAME.par2 und\nNAME.vol*.par2 erzeugen, mit denen verlorene "
       "oder\n"
       "beschädigte Teile bis zu PROZENT (1-100) der Datei\nwiederhergestellt werden",
       [](TArgs& a, TValue v) { a.Recovery = RecoveryPercentOf(v); }},
      {"--delete", 0, kCmdJoin, nullptr, "Teildateien nach dem Kitten löschen",
       [](TArgs& a, TValue) { a.Delete = true; }},
      {"--yes", 'y', kCmdSplit | kCmdJoin, nullptr,
       "eine vorhandene Zieldatei ohne Rückfrage\nüberschreiben",
       [](TArgs& a, TValue) { a.Yes = true; }},
      {"--json", 0, kCmdVerify, nullptr, "das Ergebnis als ein JSON-Objekt ausgeben",
       [](TArgs& a, TValue) { a.Json = true; }},
      {"--zip", 0, kCmdSplit, nullptr, "DATEI... vorher in ein ZIP-Archiv packen",
       [](TArgs& a, TValue) { ZipAsked(a); }},
      {"--sfx", 0, kCmdSplit, nullptr, "selbstentpackendes EXE-Archiv für Windows",
       [](TArgs& a, TValue) { a.Zip.Sfx = true, ZipAsked(a); }},
      {"--high", 0, kCmdSplit, nullptr, "hohe Kompression (sonst niedrige)",
       [](TArgs& a, TValue) { a.Zip.High = true, ZipAsked(a); }},
      {"--no-paths", 0, kCmdSplit, nullptr, "Einträge ohne Pfade speichern",
       [](TArgs& a, TValue) { a.Zip.NoPaths = true, ZipAsked(a); }},
      {"--archive", 0, kCmdSplit, "NAME", "Name des Archivs (Vorgabe: _ + Name der ersten\nDATEI)",
       [](TArgs& a, TValue v) { a.Zip.Archive = v, ZipAsked(a); }},
      {"--encrypt", 0, kCmdSplit, nullptr,
       "Archiv mit Passwort schützen; das Passwort wird am\nTerminal ohne Anzeige abgefragt, nie "
       "auf der\n"
       "Befehlszeile übergeben",
       [](TArgs& a, TValue) { a.Zip.Encrypt = true, ZipAsked(a); }},
      {"--password-file", 0, kCmdSplit, "F",
       "Passwort aus der ersten Zeile von F\n(- = Standardeingabe)",
       [](TArgs& a, TValue v) { a.Zip.PasswordFile = v, ZipAsked(a); }},
      {"--encryption", 0, kCmdSplit, "V",
       "aes256 (Vorgabe, AES-256) oder zipcrypto (schwach,\naber vom Windows-Explorer lesbar); "
       "schützt das\nArchiv mit Passwort",
       [](TArgs& a, TValue v) {
         // The comma operator runs left to right, so a bad name throws in EncryptionOf before
         // anything is set. A valid name also turns on Encrypt, so "--encryption zipcrypto" alone
         // asks for a password.
         a.Zip.Encryption = EncryptionOf(v), a.Zip.Encrypt = true, ZipAsked(a);
       }},
      {"--quiet", 'q', kCmdAll, nullptr,
       "keine Fortschrittsanzeige und kein Abschlusstext;\nWarnungen und Fehler weiter auf der\n"
       "Standardfehlerausgabe",
       [](TArgs& a, TValue) { a.Quiet = true; }},
      {"--help", 'h', kCmdAll, nullptr, "diese Hilfe zeigen",
       [](TArgs& a, TValue) { a.Help = true; }},
  };
  // Returned by reference; the table lives until the program ends.
  return kOptions;
}

// "integrate" gets 0 here like any unknown name.
unsigned CliCommandOf(const std::string& name) {
  if (name == "split") return kCmdSplit;
  if (name == "send") return kCmdSend;
  if (name == "join") return kCmdJoin;
  if (name == "verify") return kCmdVerify;
  if (name == "repair") return kCmdRepair;
  return 0;
}

// Lists each option whose mask shares a bit with Command, one entry per option. Each entry is two
// spaces, then "-b, " or four spaces, then the long name and "=VALUE", padded to column 26.
// Example: "  -b, --size=GRÖSSE" is 20 bytes but 19 letters, so 7 spaces follow it.
std::string OptionHelp(unsigned command) {
  constexpr size_t kHelpColumn = 26;
  std::string text;
  for (const TCliOption& option : CliOptions()) {
    if ((option.Commands & command) == 0) continue;
    std::string line = "  ";
    line += option.Short != 0 ? std::string("-") + option.Short + ", " : "    ";
    line += option.Long;
    if (option.Value != nullptr) line += std::string("=") + option.Value;
    // The value's name may hold a multi-byte letter (GRÖSSE): pad by letters.
    size_t letters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte Ö counts
    // as one letter.
    for (unsigned char c : line) letters += (c & 0xC0) != 0x80;
    // The help stays on the same line only if at least two spaces remain before column 26.
    // Otherwise it starts on a new line indented to column 26.
    line += letters + 2 <= kHelpColumn ? std::string(kHelpColumn - letters, ' ')
                                       : "\n" + std::string(kHelpColumn, ' ');
    // Each '\n' in the help text starts a new line aligned at column 26.
    for (const char* c = option.Help; *c != '\0'; ++c)
      line += *c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, *c);
    text += line + "\n";
  }
  return text;
}

}  // namespace kardomel
