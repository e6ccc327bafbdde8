// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split_refusals.h"

#include "engine/split_set.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

TSplitResult Refuse(TInteraction& ui, TField focus, const std::string& instruction,
                    const std::string& content) {
  ui.ShowMessageDialog(instruction, content, TMsgKind::Warning, mbOK);
  TSplitResult result;
  result.Outcome = TOutcome::Refused;
  result.Focus = focus;
  return result;
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// A pipe, device or socket would block the split or never end; only a
// regular file (or a link to one) has a size to cut.
bool IsOtherThanAFile(TEnv& env, const std::string& path) {
  // A link that leads nowhere is a missing file, which opening reports.
  return env.EntrySize(path) >= 0 && !env.IsRegularFile(path);
}

}  // namespace

std::optional<TSplitResult> RefuseSplitInput(const TSplitInput& input, TEnv& env,
                                             TInteraction& ui) {
  if (IsOtherThanAFile(env, input.SourcePath))
    return Refuse(ui, TField::None, "Keine gewöhnliche Datei.",
                  input.SourcePath +
                      " ist keine gewöhnliche Datei, sondern etwa eine Pipe, ein Gerät oder "
                      "ein Socket, und kann nicht geteilt werden.");
  const int64_t partSize = input.PartSize;
  // A size was entered, but the whole file fits into one part: saying so
  // tells the user what to change.
  if (const int64_t fileSize = env.EntrySize(input.SourcePath);
      partSize > 0 && input.PartCount < 2 && fileSize >= 0 && fileSize <= partSize)
    return Refuse(ui, TField::Size, "Eingabe erwartet.",
                  "Die Datei " + ExtractFileName(input.SourcePath) + " ist mit " +
                      std::to_string(fileSize) + " Bytes nicht größer als die Teilgröße von " +
                      std::to_string(partSize) +
                      " Bytes und passt in eine einzige Teildatei.\rBitte geben Sie eine "
                      "kleinere Größe oder eine Anzahl von mindestens 2 an.");
  if (partSize <= 0 || input.PartCount < 2)
    return Refuse(ui, TField::Size, "Eingabe erwartet.",
                  "Die Größe oder die Anzahl der Zieldateien muss angegeben werden.");
  if (input.PartCount > kMaxSetParts) return RefuseTooManyParts(ui);
  const std::string sourceName = ExtractFileName(input.SourcePath);
  const std::string sourceExt = ExtractFileExt(input.SourcePath);
  if (input.Members.Descriptor && HasLineBreak(sourceExt))
    return Refuse(ui, TField::None, "Ungültige Dateiendung.",
                  "Die Dateiendung der Datei " + sourceName +
                      " enthält einen Zeilenumbruch und kann nicht in der KDM-Datei "
                      "gespeichert werden.");
  // Stored with a stand-in character, the extension would come back as
  // another name: the join would rebuild x.?? instead of x.日本.
  if (input.Members.Descriptor &&
      !IsStorableExtension(sourceExt.empty() ? "" : sourceExt.substr(1)))
    return Refuse(ui, TField::None, "Ungültige Dateiendung.",
                  "Die Dateiendung der Datei " + sourceName +
                      " enthält Zeichen, die in der KDM-Datei nicht gespeichert werden "
                      "können.\rBitte benennen Sie die Datei um oder teilen Sie sie ohne "
                      "KDM-Datei.");
  return std::nullopt;
}

TSplitResult RefuseTooManyParts(TInteraction& ui) {
  return Refuse(ui, TField::Count, "Maximale Teilanzahl überschritten.",
                "Sie können die Datei in maximal " + std::to_string(kMaxSetParts) + " splitten.");
}

TSplitResult RefuseOverSource(TInteraction& ui, const std::string& member) {
  return Refuse(ui, TField::None, "Ungültiges Ziel.",
                "Die Datei " + member +
                    " gehört selbst zum Teilesatz und würde beim Teilen überschrieben.\r"
                    "Bitte wählen Sie einen anderen Zielordner oder eine andere Teilgröße.");
}

}  // namespace kardomel
