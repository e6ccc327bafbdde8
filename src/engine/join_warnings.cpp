// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_warnings.h"

#include <cstdio>

#include "support/utf8.h"

namespace kardomel {
namespace {

// Text as a message can show it: control characters (a NUL among them)
// written as \xNN, other control and format characters, which would change
// how the message itself reads, as \uNNNN.
std::string Visible(const std::string& text) {
  std::string out;
  for (char32_t c : DecodeUtf8(text)) {
    char code[16];
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c));
      out += code;
    } else if ((c >= 0x80 && c <= 0x9F) || IsUnicodeFormatCharacter(c)) {
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    } else {
      // Every other character is encoded back on its own, so readable text passes through
      // unchanged.
      out += EncodeUtf8(std::u32string(1, c));
    }
  }
  return out;
}

// This is the shared form for warnings: the Warning kind with only an OK button.
void Warn(TInteraction& ui, const std::string& instruction, const std::string& content) {
  ui.ShowMessageDialog(instruction, content, TMsgKind::Warning, mbOK);
}

}  // namespace

void WarnNoExtension(TInteraction& ui) {
  // A missing extension is shown as information rather than a warning, since the user only has to
  // type it.
  ui.ShowMessageDialog("Dateiendung fehlt.",
                       "Damit Kardomel die Datei zusammensetzen kann, muss die Dateiendung für "
                       "die Zieldatei angegeben werden. Diese können Sie im rechten oberen "
                       "Programmbereich eingeben.",
                       TMsgKind::Information, mbOK);
}

void WarnUnusableExtension(TInteraction& ui, const std::string& extension) {
  // The extension goes through Visible, so a direction override or a control character inside it
  // cannot rearrange or hide the message's own text.
  Warn(ui, "Ungültige Dateiendung.",
       "Die Dateiendung \"" + Visible(extension) +
           "\" kann nicht Teil eines Dateinamens sein: sie enthält einen "
           "Schrägstrich, ein Steuerzeichen oder ein unsichtbares "
           "Formatzeichen (etwa eine Umkehr der Schreibrichtung) oder besteht "
           "nur aus Punkten.\rEs wurde nichts zusammengesetzt und nichts "
           "gelöscht.");
}

void WarnDestIsMember(TInteraction& ui, const std::string& path) {
  // The path is shown as given, without Visible.
  Warn(ui, "Ungültiges Ziel.",
       "Die Zieldatei " + path +
           " gehört selbst zum Teilesatz und würde dabei überschrieben.\r"
           "Bitte geben Sie eine andere Dateiendung oder einen anderen "
           "Zielordner an.");
}

// Unlike the member warning, this text ends with kNothingJoined.
void WarnDestIsFolder(TInteraction& ui, const std::string& path) {
  Warn(ui, "Ungültiges Ziel.",
       "Unter dem Namen der Zieldatei " + path +
           " liegt ein Ordner; er wird nicht ersetzt.\r"
           "Bitte geben Sie eine andere Dateiendung oder einen anderen "
           "Zielordner an.\r" +
           kNothingJoined);
}

void WarnPartIsNoFile(TInteraction& ui, const std::string& path) {
  Warn(ui, "Keine gewöhnliche Datei.",
       "Die Teildatei " + path +
           " ist keine gewöhnliche Datei, sondern etwa eine Pipe, ein Gerät "
           "oder ein Socket.\rEs wurde nichts zusammengesetzt und nichts "
           "gelöscht.");
}

void WarnUnusableChecksums(TInteraction& ui, const TSetChecksums& sums, bool deleteParts) {
  // The ending depends on DeleteParts. With deletion asked, it says the parts were not deleted.
  // Otherwise it is a plain full stop.
  std::string text = UnusableText(sums) + "\rDer Teilesatz gilt deshalb als nicht geprüft";
  text += deleteParts ? "; die Teildateien wurden nicht gelöscht." : ".";
  // The heading is singular only when exactly one checksum file was unusable.
  Warn(ui,
       sums.Unusable.size() == 1 ? "Prüfsummendatei nicht verwendbar."
                                 : "Prüfsummendateien nicht verwendbar.",
       text);
}

void WarnCountNotChecked(TInteraction& ui, const TSetChecksums& sums, const TSetShape& shape,
                         const std::string& selectedName, int64_t count, bool keptForCount) {
  // With count 1 this reads "(1 Teil)."; with count 3 it reads "(3 Teile).".
  const std::string counted = "die Teile wurden gezählt, bis eine Nummer fehlte (" +
                              std::to_string(count) + (count == 1 ? " Teil)." : " Teile).");
  std::string why;
  // The reasons are tried in order: an incomplete .sha256 list first, then unusable checksum
  // files, then no files at all. For example, Listed 4 names the fourth part through SetPartName.
  if (shape.ListIncomplete)
    why = sums.Sha256Name + " nennt nur die Teile bis " + SetPartName(selectedName, shape.Listed) +
          ", und weder eine KDM-Datei noch eine "
          "Prüfsumme der ganzen Datei gibt die Anzahl an; " +
          counted;
  else if (!sums.Unusable.empty())
    why = "Zu " + selectedName +
          " gibt es weder eine KDM-Datei noch eine verwendbare "
          "Prüfsummendatei; " +
          counted;
  else
    why = "Zu " + selectedName + " gibt es weder eine KDM-Datei noch eine Prüfsummendatei; " +
          counted;
  // The sentence about parts kept because more may follow is added to whichever reason was chosen.
  if (keptForCount)
    why +=
        "\rDer letzte Teil ist so groß wie die anderen, es könnten weitere folgen: die "
        "Teildateien wurden nicht gelöscht.";
  Warn(ui, "Anzahl der Teile nicht geprüft.", why);
}

}  // namespace kardomel
