// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/console_interaction.h"

#include <cinttypes>

#include "support/paths.h"
#include "support/text_fields.h"

namespace kardomel {

// Shows the engine's dialogs on a terminal. Each dialog first clears any progress line on Err,
// prints its texts through ConsoleText, and reads replies with ReadAnswer. ReadAnswer gives up at
// once when the options say nobody is interactive, or when input has ended, so every question then
// falls back to a cancelling or keeping answer. Plain reports go to Out and are dropped by Quiet;
// questions, warnings and errors go to Err. Here a "\r\n" pair or a lone "\r" becomes one "\n", so
// "a\r\nb\rc" turns into "a\nb\nc".
std::string ConsoleText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TConsoleInteraction::TConsoleInteraction(TEnv& env, const TConsoleOptions& options, FILE* in,
                                         FILE* out, FILE* err)
    : env_(env), options_(options), in_(in), out_(out), err_(err) {}

// Trims trailing spaces and '\r' (from CRLF input) and leading spaces before returning.
bool TConsoleInteraction::ReadAnswer(std::string& answer) {
  answer.clear();
  if (!options_.Interactive) {
    // The newline ends the open prompt line, so later output starts on a fresh line.
    std::fputc('\n', err_);
    return false;
  }
  // The prompt must be on screen before fgetc blocks for input.
  std::fflush(err_);
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') answer += static_cast<char>(c);
  // End of input with nothing typed means no answer; a last line without '\n' is still accepted.
  if (c == EOF && answer.empty()) {
    std::fputc('\n', err_);
    return false;
  }
  while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\r')) answer.pop_back();
  while (!answer.empty() && answer.front() == ' ') answer.erase(0, 1);
  return true;
}

// "\r\033[K" moves to the start of the line and erases it, so a message does not run on after the
// bar. The escape is written only when a bar was drawn, which keeps plain output free of it.
void TConsoleInteraction::ClearProgressLine() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", err_);
  progressShown_ = false;
}

namespace {

struct TChoice {
  unsigned Button;
  int Result;
  const char* Label;
  char Key;
};

// The order sets both the order of the prompt and which button DefaultAnswer picks: with Yes|No it
// is Yes, with OK|Cancel it is OK.
const TChoice kChoices[] = {
    {mbYes, mrYes, "Ja", 'j'},
    {mbNo, mrNo, "Nein", 'n'},
    {mbOK, mrOk, "OK", 'o'},
    {mbCancel, mrCancel, "Abbrechen", 'a'},
};

// The answer a question takes when nobody can give one: Cancel where it is
// offered, else No.
int CancellingAnswer(unsigned buttons) {
  // Yes|No|Cancel gives Cancel, Yes|No gives No, and OK alone gives mrOk.
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  return mrOk;
}

// The default button: Yes when present, else the first one.
int DefaultAnswer(unsigned buttons) {
  for (const TChoice& choice : kChoices) {
    if (buttons & choice.Button) return choice.Result;
  }
  // Reached only when no button of kChoices is set.
  return mrOk;
}

}  // namespace

int TConsoleInteraction::ShowMessageDialog(const std::string& instruction,
                                           const std::string& content, TMsgKind kind,
                                           unsigned buttons) {
  ClearProgressLine();
  // Only a button set other than OK alone is a question; 0 counts as none.
  const bool question = buttons != mbOK && buttons != 0;
  FILE* stream = (question || kind == TMsgKind::Warning || kind == TMsgKind::Error) ? err_ : out_;
  // Quiet silences only informational messages; questions, warnings and errors always print.
  if (stream == out_ && options_.Quiet) return mrOk;
  std::fprintf(stream, "%s\n", ConsoleText(instruction).c_str());
  if (!content.empty()) std::fprintf(stream, "%s\n", ConsoleText(content).c_str());
  std::fflush(stream);
  if (!question) return mrOk;

  std::string prompt;
  for (const TChoice& choice : kChoices) {
    if (!(buttons & choice.Button)) continue;
    if (!prompt.empty()) prompt += " / ";
    prompt += std::string(choice.Label) + " [" + choice.Key + "]";
  }
  // Asks until the reply matches an offered button by key or label, ignoring ASCII case, so "J" or
  // "ja" choose Yes. Any other reply asks again.
  for (;;) {
    std::fprintf(err_, "%s? ", prompt.c_str());
    std::string answer;
    if (!ReadAnswer(answer)) return CancellingAnswer(buttons);
    if (answer.empty()) return DefaultAnswer(buttons);
    for (const TChoice& choice : kChoices) {
      if ((buttons & choice.Button) && (SameTextAscii(answer, std::string(1, choice.Key)) ||
                                        SameTextAscii(answer, choice.Label)))
        return choice.Result;
    }
  }
}

// The current text is shown in brackets, and an empty reply keeps it. Returns false only when no
// reply can be read.
bool TConsoleInteraction::ShowInputQuery(const std::string& caption, const std::string& content,
                                         std::string& text) {
  ClearProgressLine();
  std::fprintf(err_, "%s\n%s\n[%s]: ", ConsoleText(caption).c_str(), ConsoleText(content).c_str(),
               text.c_str());
  std::string answer;
  if (!ReadAnswer(answer)) return false;
  if (!answer.empty()) text = answer;
  return true;
}

bool TConsoleInteraction::BrowseFolder(const std::string& preset, std::string& chosen) {
  ClearProgressLine();
  std::fprintf(err_, "Ordner auswählen\n");
  if (!preset.empty()) std::fprintf(err_, "Aktueller Ordner: %s\n", preset.c_str());
  std::fprintf(err_, "Neuer Ordner (leer = Abbrechen): ");
  std::string answer;
  // An empty reply cancels; a name that is no folder fails without asking again.
  if (!ReadAnswer(answer) || answer.empty()) return false;
  if (!env_.IsFolder(answer)) {
    std::fprintf(err_, "Kein Ordner: %s\n", answer.c_str());
    return false;
  }
  chosen = AbsolutePath(answer);
  return true;
}

int TConsoleInteraction::AskOverwrite(const std::string& path) {
  ClearProgressLine();
  std::fprintf(err_,
               "Datei bereits vorhanden.\nWollen Sie die bestehende Datei %s überschreiben?\n",
               path.c_str());
  // The question is still printed, so a log shows what --yes answered.
  if (options_.OverwriteYes) {
    std::fprintf(err_, "Ja, Datei überschreiben.\n");
    return mrOverwrite;
  }
  for (;;) {
    std::fprintf(err_, "1 = Ja, Datei überschreiben. / 2 = Nein, Datei nicht überschreiben. ");
    std::string answer;
    // Without input the existing file is kept; it is never written over unasked.
    if (!ReadAnswer(answer)) return mrKeep;
    // An empty reply, "1" or "j" (any case) overwrites.
    if (answer.empty() || answer == "1" || SameTextAscii(answer, "j")) return mrOverwrite;
    if (answer == "2" || SameTextAscii(answer, "n")) return mrKeep;
  }
}

bool TConsoleInteraction::ConfirmDeleteFiles(const std::string& folder) {
  ClearProgressLine();
  // Any reply other than yes or no, such as "a", lists the folder afresh and asks again.
  for (;;) {
    std::fprintf(err_,
                 "Folgende Dateien/Ordner befinden sich auf %s. Sollen sie gelöscht werden?\n",
                 folder.c_str());
    for (const std::string& name : env_.ListFolder(folder))
      std::fprintf(err_, "  %s\n", name.c_str());
    std::fprintf(err_, "Ja [j] / Nein [n] / Aktualisieren [F5 oder a]? ");
    std::string answer;
    if (!ReadAnswer(answer)) return false;
    if (answer.empty() || SameTextAscii(answer, "j") || SameTextAscii(answer, "ja")) return true;
    if (SameTextAscii(answer, "n") || SameTextAscii(answer, "nein")) return false;
  }
}

void TConsoleInteraction::SetBusy(bool busy) {
  if (busy) {
    startMicros_ = env_.NowMicros();
    // Zero makes the next Progress call draw at once, without waiting out the throttle.
    lastDrawMicros_ = 0;
  } else {
    ClearProgressLine();
    phase_.clear();
  }
}

void TConsoleInteraction::EnterPhase(TPhase phase) {
  // Every phase other than Packing is labelled "Teilen ".
  phase_ = phase == TPhase::Packing ? "Packen " : "Teilen ";
  startMicros_ = env_.NowMicros();
  lastDrawMicros_ = 0;
}

namespace {

std::string Mebibytes(int64_t bytes) {
  char text[32];
  // For example, 1572864 bytes prints as "1.5 MiB".
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / 1048576.0);
  return text;
}

}  // namespace

void TConsoleInteraction::Progress(const TProgress& progress) {
  if (!options_.ShowProgress) return;
  // A call within 100000 µs of the last drawing is skipped, unless a part has just begun (PartDone
  // 0) or ended (PartDone == PartSize).
  uint64_t now = env_.NowMicros();
  // Redrawing costs a write to the terminal; ten times a second is enough.
  if (lastDrawMicros_ != 0 && now - lastDrawMicros_ < 100000 && progress.PartDone != 0 &&
      progress.PartDone != progress.PartSize)
    return;
  lastDrawMicros_ = now;
  // A stream tells neither its size nor its part count beforehand.
  if (progress.TotalSize <= 0 && progress.PartCount <= 0 && progress.PartSize > 0) {
    // Without a total, only bytes read, their rate and the part number can be shown.
    const double elapsed = static_cast<double>(now - startMicros_) / 1e6;
    std::fprintf(
        err_, "\r\033[K%s gelesen  %s/s  Teil %d", Mebibytes(progress.TotalDone).c_str(),
        Mebibytes(elapsed > 0 ? static_cast<int64_t>(progress.TotalDone / elapsed) : 0).c_str(),
        progress.Part);
    std::fflush(err_);
    progressShown_ = true;
    return;
  }
  constexpr int kWidth = 24;
  // The fraction comes from bytes when the total is known, else from parts. Part 3 of 4 gives
  // 0.75: 18 of 24 cells and "75%".
  double fraction = progress.TotalSize > 0
                        ? static_cast<double>(progress.TotalDone) / progress.TotalSize
                        : (progress.PartCount > 0 ? double(progress.Part) / progress.PartCount : 0);
  // Without the clamp, filled could pass kWidth, and kWidth - filled would turn into a huge
  // size_t.
  if (fraction > 1) fraction = 1;
  int filled = static_cast<int>(fraction * kWidth);
  double seconds = static_cast<double>(now - startMicros_) / 1e6;
  double rate = seconds > 0 ? static_cast<double>(progress.TotalDone) / seconds : 0;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '-');
  std::fprintf(err_, "\r\033[K%s[%s] %3d%%  %s von %s  %s/s", phase_.c_str(), bar.c_str(),
               static_cast<int>(fraction * 100), Mebibytes(progress.TotalDone).c_str(),
               Mebibytes(progress.TotalSize).c_str(),
               Mebibytes(static_cast<int64_t>(rate)).c_str());
  // Packing before a split reports percent, not parts.
  if (progress.PartSize > 0)
    std::fprintf(err_, "  Teil %d von %d", progress.Part, progress.PartCount);
  std::fflush(err_);
  progressShown_ = true;
}

void TConsoleInteraction::ShowError(const std::string& message) {
  ClearProgressLine();
  std::fprintf(err_, "Fehlermeldung!\n%s\n", ConsoleText(message).c_str());
  std::fflush(err_);
}

bool TConsoleInteraction::CancelRequested() {
  // A null flag means the command is never cancelled from here.
  return options_.Interrupted != nullptr && *options_.Interrupted != 0;
}

}  // namespace kardomel
