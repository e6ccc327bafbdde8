// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_help.h"

#include "app/cli/cli_options.h"
#include "kardomel/version.h"

namespace kardomel {
namespace {

// One row per command: its TCliCommand bit, its synopsis lines and its description. CommandHelp
// and CliUsage both read these rows.
struct TCommandText {
  unsigned Command;
  const char* Synopsis;
  const char* About;
};

// The order of the rows is the order of the commands in CliUsage. integrate has no row; its text
// comes from IntegrateHelp.
const TCommandText kCommands[] = {
    {kCmdSplit,
     "  kardomel-cli split [OPTIONEN] DATEI...\n  kardomel-cli split --name NAME "
     "[OPTIONEN] -\n",
     "split teilt DATEI in Teildateien DATEI.001, DATEI.002 ... (höchstens 999) mit\n"
     "  KDM-Datei und Batch-Datei. DATEI - liest die Standardeingabe bis zu ihrem Ende\n"
     "  und schreibt die Teile von NAME (die KDM-Datei zuletzt). Mit --zip, mehreren\n"
     "  DATEIen oder einem Ordner wird vorher in ein ZIP-Archiv im Ordner der ersten\n"
     "  DATEI gepackt und das Archiv geteilt; ein neu angelegtes Archiv wird danach\n"
     "  gelöscht, ein vorhandenes ergänzt und behalten.\n"},
    {kCmdJoin, "  kardomel-cli join [OPTIONEN] DATEI\n",
     "join setzt die Teile wieder zusammen; DATEI ist ein Teil oder die KDM-Datei.\n"
     "  Teile NAME.ENDUNG.001 ... ohne KDM- und .crc-Datei (7-Zip, HJSplit, split)\n"
     "  ergeben NAME.ENDUNG. --output - schreibt die Datei auf die Standardausgabe und\n"
     "  prüft dabei die Prüfsummen; ein Fehler danach endet mit Exit-Code 1.\n"},
    {kCmdVerify, "  kardomel-cli verify [--json] DATEI\n",
     "verify prüft einen Teilesatz (DATEI ist ein Teil oder die KDM-Datei), ohne ihn\n"
     "  zusammenzusetzen, und nennt den Zustand jedes Teils. Exit-Code 0: alle Teile\n"
     "  da und durch Prüfsummen bestätigt; 5 ein Teil fehlt; 6 ein Teil ist beschädigt;\n"
     "  7 nichts zum Prüfen (keine Prüfsummendatei); 1 ein anderer Fehler. Mit\n"
     "  Wiederherstellungsdaten (NAME.par2) wird jeder Block geprüft: 8 Teile fehlen\n"
     "  oder sind beschädigt, lassen sich aber reparieren; 5 oder 6, wenn nicht.\n"},
    {kCmdRepair, "  kardomel-cli repair DATEI\n",
     "repair stellt fehlende oder beschädigte Teile aus den Wiederherstellungsdaten\n"
     "  wieder her (DATEI ist ein Teil, die KDM- oder die PAR2-Datei). Exit-Code 0,\n"
     "  wenn der Teilesatz danach vollständig ist; 3 ohne Wiederherstellungsdaten;\n"
     "  5 oder 6, wenn zu viel fehlt.\n"},
    {kCmdSend, "  kardomel-cli send [OPTIONEN] DATEI\n",
     "send teilt DATEI in einen eigenen Ordner im temporären Verzeichnis und übergibt\n"
     "  jede Teildatei in einer eigenen Nachricht an das E-Mail-Programm (xdg-email),\n"
     "  die letzte mit Batch- und KDM-Datei (und Prüfsummen und Shell-Skript, wenn\n"
     "  erzeugt). Exit-Code 1, wenn eine Nachricht nicht übergeben wurde (kein\n"
     "  E-Mail-Programm) oder sich DATEI beim Teilen geändert hat; die Teile bleiben.\n"},
};

// Appended only for the commands whose bit lies in kCmdCut, which are split and send.
const char* const kSizes =
    "Größen: Bytes (1456128, auch 10.000.000), eine Vorgabe (\"E-Mail 5MB\") oder eine\n"
    "  Zahl mit Einheit: K, M, G, T oder KiB, MiB, GiB, TiB (je 1024), auch mit\n"
    "  Komma oder Punkt (1,5G, 1.5G). KB, MB, GB zählen wie in den Vorgaben ebenfalls\n"
    "  1024: 700MB = 700 MiB.\n";

// Printed only by CliUsage, at the end of the full help.
const char* const kExitCodes =
    "Exit-Codes: 0 fertig, 1 Fehler (auch: Teildateien nicht gelöscht, Quelldatei beim\n"
    "  Teilen geändert), 2 Aufruf, 3 Eingabe abgelehnt, 4 abgebrochen;\n"
    "  verify: 5 Teil fehlt, 6 Teil beschädigt, 7 nichts zum Prüfen, 8 reparierbar.\n";

}  // namespace

// The first line is the synopsis. CliUsage lists it with the other synopses and cuts it from the
// rest of this text.
std::string IntegrateHelp() {
  return "  kardomel-cli integrate on|off [--program PROGRAMM]\n"
         "integrate on|off richtet die Verknüpfung für den Benutzer ein oder entfernt sie:\n"
         "  KDM-Dateien öffnen mit Kardomel, \"Senden an\" in den Dateimanagern.\n"
         "  --program PROGRAMM  das einzutragende Programm (Vorgabe: kardomel neben\n"
         "                      kardomel-cli)\n";
}

// Searches the rows for an exact bit. A value that matches no row, such as 0 or a combined mask
// like kCmdCut, gets the full usage instead. Example: kCmdSend (2) gives its synopsis, its
// description, the options whose mask has bit 2, and kSizes, because 2 & kCmdCut is not 0.
std::string CommandHelp(unsigned command) {
  for (const TCommandText& text : kCommands) {
    if (text.Command != command) continue;
    std::string help = std::string("Aufruf:\n") + text.Synopsis + "\n" + text.About + "\n" +
                       "Optionen:\n" + OptionHelp(command);
    // Only split and send take a size, so only their help explains the size syntax.
    if ((command & kCmdCut) != 0) help += std::string("\n") + kSizes;
    return help;
  }
  return CliUsage();
}

std::string CliUsage() {
  std::string usage = "Aufruf:\n";
  // All synopses come first, then the integrate and help/version lines, and then a blank line
  // before the descriptions.
  for (const TCommandText& text : kCommands) usage += text.Synopsis;
  usage +=
      "  kardomel-cli integrate on|off [--program PROGRAMM]\n"
      "  kardomel-cli BEFEHL --help | --help | --version\n\n";
  // The chain maps each bit to its name, and any bit not listed here prints "send". A new row in
  // kCommands therefore needs its own case here.
  for (const TCommandText& text : kCommands)
    usage += std::string(text.About) + "Optionen von " +
             (text.Command == kCmdSplit    ? "split"
              : text.Command == kCmdJoin   ? "join"
              : text.Command == kCmdVerify ? "verify"
              : text.Command == kCmdRepair ? "repair"
                                           : "send") +
             ":\n" + OptionHelp(text.Command) + "\n";
  // Skips everything up to and including the first newline, so the integrate synopsis already
  // printed above is not repeated.
  usage += IntegrateHelp().substr(IntegrateHelp().find('\n') + 1) + "\n";
  usage += std::string(kSizes) + kExitCodes;
  return usage;
}

// A single line made of the program name and kProgramVersion.
std::string VersionText() {
  return std::string("kardomel-cli (Kardomel) ") + kProgramVersion + "\n";
}

}  // namespace kardomel
