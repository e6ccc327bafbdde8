// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/zip/zip_split.h"

#include <optional>
#include <utility>

#include "delivery/archive/archive_name.h"
#include "delivery/archive/archive_password.h"
#include "delivery/archive/zip_entries.h"
#include "support/clean_file_name.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// What the closing message adds about the archive: kept as the user's, and
// what of the selection was not packed.
std::string ArchiveNote(const TArchiveResult& archive) {
  std::string note;
  if (archive.Outcome == TArchiveOutcome::Updated)
    note = "Das vorhandene Archiv wurde aktualisiert und bleibt erhalten.";
  if (!archive.Skipped.empty()) {
    if (!note.empty()) note += "\r";
    note += "Nicht gepackt, weil sie keine gewöhnlichen Dateien sind:";
    for (const TSkippedEntry& skipped : archive.Skipped)
      note += "\r" + skipped.Path + " (" + skipped.Reason + ")";
  }
  return note;
}

// The writer's calls as the window's gauge and questions: percent packed as
// position of a gauge of 100, with the bytes it stands for.
class TPackingEvents : public TArchiveEvents {
 public:
  TPackingEvents(TInteraction& ui, int64_t totalBytes, bool replaceWithoutAsking)
      : ui_(ui), total_(totalBytes), replaceWithoutAsking_(replaceWithoutAsking) {}

  void Progress(int percent) override {
    TProgress progress;
    progress.Part = percent;
    progress.PartCount = 100;
    progress.TotalSize = total_;
    progress.TotalDone = total_ / 100 * percent + total_ % 100 * percent / 100;
    ui_.Progress(progress);
  }
  // Escape or Ctrl+C while packing stops it as it stops a copy.
  bool CancelRequested() override { return ui_.CancelRequested(); }
  bool ConfirmReplace(const std::string& path) override {
    if (replaceWithoutAsking_) return true;
    return ui_.ShowMessageDialog("Datei ersetzen?",
                                 "Die Datei " + path +
                                     " ist bereits vorhanden.\rSoll sie durch das neue "
                                     "selbstentpackende Archiv ersetzt werden?",
                                 TMsgKind::Confirmation, mbYes | mbNo) == mrYes;
  }

 private:
  TInteraction& ui_;
  int64_t total_;
  bool replaceWithoutAsking_;
};

// Deletes the archive at every end, when this step made it.
class TOwnedArchive {
 public:
  TOwnedArchive(TEnv& env, std::string path, bool owned)
      : env_(env), path_(std::move(path)), owned_(owned) {}
  ~TOwnedArchive() { Delete(); }
  TOwnedArchive(const TOwnedArchive&) = delete;
  TOwnedArchive& operator=(const TOwnedArchive&) = delete;
  bool Delete() {
    if (!owned_) return false;
    owned_ = false;
    return env_.DeleteEntry(path_);
  }

 private:
  TEnv& env_;
  std::string path_;
  bool owned_;
};

TZipSplitResult Refuse(TInteraction& ui, const std::string& instruction,
                       const std::string& content) {
  ui.ShowMessageDialog(instruction, content, TMsgKind::Warning, mbOK);
  TZipSplitResult result;
  result.Outcome = TOutcome::Refused;
  return result;
}

TZipSplitResult Cancelled() {
  TZipSplitResult result;
  result.Outcome = TOutcome::Cancelled;
  return result;
}

// True when the archive would be one of the items or lie inside one.
bool IsInSelection(const std::string& archive, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    if (item == archive) return true;
    const std::string folder = AddBackslash(item);
    if (archive.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The archive Input asks for, planned into Archive; a refusal, said
// through Ui, when its password or its place cannot be used.
std::optional<TZipSplitResult> PlanArchive(const TZipSplitInput& input, TInteraction& ui,
                                           TArchiveInput& archive) {
  const bool sfx = input.Zip.Sfx;
  const std::string name = CleanFileName(input.ArchiveName, sfx ? ".exe" : ".zip");
  archive.ArchivePath = ArchiveTargetPath(AddBackslash(input.SourceFolder) + name, sfx);
  archive.Items = input.Items;
  archive.Level = input.Zip.HighCompression ? 9 : 4;
  archive.StorePaths = input.Zip.StorePaths;
  archive.SelfExtracting = sfx;
  archive.StubPath = input.StubPath;
  archive.Encryption = input.Zip.Encryption;
  if (input.Zip.Encrypt && !input.Zip.Password.empty()) {
    // Changed to fit the code page, the password would not open the archive.
    const std::optional<std::string> bytes =
        ArchivePasswordBytes(input.Zip.Password, archive.Encryption);
    if (!bytes)
      return Refuse(ui, "Ungültiges Passwort.",
                    "Das Passwort enthält Zeichen, die ein ZIP-Archiv nicht speichern kann.\r"
                    "Erlaubt sind die Zeichen des Zeichensatzes Windows-1252 (Buchstaben mit "
                    "Umlauten und Akzenten eingeschlossen).");
    archive.Password = *bytes;
    if (archive.Encryption == TZipEncryption::ZipCrypto &&
        ZipCryptoPasswordDiffersOnLinux(input.Zip.Password))
      ui.ShowMessageDialog(
          "Passwort mit Sonderzeichen.",
          "Das Archiv wird mit ZipCrypto verschlüsselt, und das Passwort enthält Zeichen "
          "außerhalb von ASCII. Unter Windows öffnet es sich mit diesem Passwort, Programme "
          "unter Linux (unzip, 7z) lesen dieselben Zeichen aber anders und melden ein falsches "
          "Passwort.\rAES-256 hat dieses Problem nicht.",
          TMsgKind::Warning, mbOK);
  }
  if (IsInSelection(archive.ArchivePath, archive.Items))
    return Refuse(ui, "Ungültiger Archivname.",
                  "Das Archiv " + archive.ArchivePath +
                      " gehört selbst zur Auswahl und kann nicht in sich selbst gepackt "
                      "werden.\rBitte geben Sie einen anderen Namen ein.");
  return std::nullopt;
}

int64_t BytesToPack(TEnv& env, const TArchiveInput& archive) {
  int64_t total = 0;
  for (const TZipEntry& entry : CollectZipEntries(env, archive.Items, archive.StorePaths).Entries)
    total += entry.Size;
  return total;
}

// Packs Archive into Packed. An existing archive that opens with another
// password is replaced after a Yes to the warning; false after a No.
bool Pack(TArchiveInput& archive, TArchiveWriter& writer, TEnv& env, TInteraction& ui,
          TPackingEvents& events, TArchiveResult& packed) {
  packed = writer.Write(archive, env, events);
  if (packed.Outcome != TArchiveOutcome::PasswordMismatch) return true;
  const int answer = ui.ShowMessageDialog(
      "Anderes Passwort.",
      "Das vorhandene Archiv " + archive.ArchivePath +
          " wurde ohne dieses Passwort, mit einem anderen oder mit einer anderen Verschlüsselung "
          "geschrieben. Ein Archiv muss sich "
          "mit einem Passwort öffnen lassen, deshalb wird es nicht ergänzt.\rSoll es durch ein "
          "neues Archiv ersetzt werden?",
      TMsgKind::Warning, mbYes | mbNo);
  if (answer != mrYes) return false;
  archive.ReplaceExisting = true;
  packed = writer.Write(archive, env, events);
  return true;
}

// The split's closing message, which after a split done also says that the
// archive was the user's own, updated and kept, and turns into a warning
// that lists what was skipped. A cutter without a closing message (the
// hand-over) or a split whose archive changed meanwhile still must not end
// without that list.
void ShowClosing(TInteraction& ui, const TZipSplitResult& result) {
  const std::string note = ArchiveNote(result.Archive);
  const bool skipped = !result.Archive.Skipped.empty();
  TNotice closing = result.Split.Closing;
  const bool done = result.Outcome == TOutcome::Done;
  const bool told =
      done && !result.Split.SourceChanged && !closing.Instruction.empty() && !note.empty();
  if (told) {
    closing.Content += "\r" + note;
    if (skipped) closing.Kind = TMsgKind::Warning;
  }
  if (!closing.Instruction.empty()) ShowNotice(ui, closing);
  if (skipped && done && !told) ShowNotice(ui, {"Nicht gepackt.", note, TMsgKind::Warning});
}

}  // namespace

std::string ProposedArchiveName(const std::string& firstItemName, bool sfx) {
  return ChangeFileExt("_" + firstItemName, sfx ? ".exe" : ".zip");
}

bool AskArchiveName(TInteraction& ui, std::string& name) {
  return ui.ShowInputQuery(
      "ZIP-Archiv Name eingeben.",
      "Die Dateien werden vor dem Teilen gezippt. Geben Sie den Namen des ZIP-Archivs ein.", name);
}

bool AskArchivePassword(TInteraction& ui, std::string& password) {
  password.clear();
  return ui.AskNewPassword(
      "ZIP-Archiv Passwort eingeben.",
      "Das Archiv wird mit einem Passwort geschützt. Geben Sie das Passwort des ZIP-Archivs ein.",
      password);
}

bool PasswordToBeAsked(const TZipOptions& zip) { return zip.Encrypt && IsBlank(zip.Password); }

TZipSplitResult RunZipSplit(const TZipSplitInput& input, TEnv& env, TInteraction& ui,
                            TArchiveWriter& writer, const TArchiveCutter& cut) {
  TArchiveInput archive;
  if (std::optional<TZipSplitResult> refused = PlanArchive(input, ui, archive)) return *refused;
  TZipSplitResult result;
  TBusyScope busy(ui);
  TPackingEvents events(ui, BytesToPack(env, archive), input.ReplaceWithoutAsking);
  ui.EnterPhase(TPhase::Packing);
  if (!Pack(archive, writer, env, ui, events, result.Archive)) return Cancelled();
  switch (result.Archive.Outcome) {
    case TArchiveOutcome::Created:
    case TArchiveOutcome::Replaced:
    case TArchiveOutcome::Updated:
      break;
    case TArchiveOutcome::Empty: {
      busy.Leave();
      TZipSplitResult empty =
          Refuse(ui, "Keine Dateien.", "Die Auswahl enthält keine Datei, die gepackt werden kann.");
      empty.Archive = result.Archive;
      return empty;
    }
    default: {
      TZipSplitResult cancelled = Cancelled();
      cancelled.Archive = result.Archive;
      return cancelled;
    }
  }

  TOwnedArchive owned(env, result.Archive.ArchivePath, result.Archive.MadeByThisStep());
  result.Texts = input.Texts;
  const TPartSizing sizing = SplitSizing(result.Archive.Size, result.Texts, input.Lead, ui);
  if (sizing.CountRefused) {
    result.Outcome = TOutcome::Refused;
    result.Focus = TField::Count;
    result.ArchiveDeleted = owned.Delete();
    return result;
  }
  TSplitInput split = input.Split;
  split.SourcePath = result.Archive.ArchivePath;
  split.PartSize = sizing.PartSize;
  split.PartCount = sizing.PartCount;
  split.ShowClosing = false;  // shown below with what it says of the archive
  ui.EnterPhase(TPhase::Splitting);
  result.Split = cut ? cut(split, env, ui) : RunSplit(split, env, ui);
  result.Outcome = result.Split.Outcome;
  result.Focus = result.Split.Focus;
  result.ArchiveDeleted = owned.Delete();
  busy.Leave();
  ShowClosing(ui, result);
  return result;
}

}  // namespace kardomel
