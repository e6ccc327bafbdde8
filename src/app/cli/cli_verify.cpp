// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_verify.h"

#include <algorithm>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_recovery.h"
#include "app/cli/console_interaction.h"
#include "engine/join_naming.h"
#include "engine/selection.h"
#include "engine/set_verify.h"
#include "support/path_names.h"
#include "support/paths.h"

namespace kardomel {
namespace {

// The German word for each part line. SizeFits means the part is present with a fitting size but
// has no checksum to test its content.
const char* StateText(TPartState state) {
  switch (state) {
    case TPartState::Verified:
      return "in Ordnung";
    case TPartState::SizeFits:
      return "vorhanden, Größe passt (keine Prüfsumme)";
    case TPartState::Missing:
      return "fehlt";
    case TPartState::Damaged:
      return "beschädigt";
  }
  return "";
}

// Fixed English keys for the JSON "state" field, independent of the German texts.
const char* StateKey(TPartState state) {
  switch (state) {
    case TPartState::Verified:
      return "ok";
    case TPartState::SizeFits:
      return "unchecked";
    case TPartState::Missing:
      return "missing";
    case TPartState::Damaged:
      return "damaged";
  }
  return "";
}

// The JSON "checksum" field: whether a checksum existed and whether it agreed.
const char* ChecksumKey(TChecksumVerdict verdict) {
  switch (verdict) {
    case TChecksumVerdict::None:
      return "none";
    case TChecksumVerdict::Match:
      return "match";
    case TChecksumVerdict::Mismatch:
      return "mismatch";
  }
  return "";
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Contradicted, and any value not listed, gives exit code 1.
int ExitCodeOf(TSetVerdict verdict) {
  switch (verdict) {
    case TSetVerdict::Proven:
      return kExitDone;
    case TSetVerdict::Missing:
      return kExitPartMissing;
    case TSetVerdict::Damaged:
      return kExitPartDamaged;
    case TSetVerdict::Unchecked:
      return kExitNothingToCheck;
    case TSetVerdict::Contradicted:
      break;
  }
  return kExitError;
}

// The recovery data's verdict as a JSON value: null without them.
std::string RecoveryJson(const std::optional<TRecoveryState>& recovery) {
  // Gives null both when there are no recovery data and when the data name no set.
  if (!recovery || !recovery->Set) return "null";
  return "{\"repairable\": " + std::string(recovery->Repairable() ? "true" : "false") +
         ", \"missing_blocks\": " + std::to_string(recovery->Check.MissingSlices) +
         ", \"recovery_blocks\": " + std::to_string(recovery->Check.RecoverySlices) + "}";
}

// Writes one JSON object on one line to Out. "set" is the set's base name taken from the selected
// file's name. "target" and "missing_through" are null when empty, and a part's negative size is
// written as null.
void PrintJson(const TSetReport& report, const std::string& path, int code,
               const std::optional<TRecoveryState>& recovery, FILE* out) {
  const std::string selected = ExtractFileName(path);
  const std::string& target = report.WholeName;
  // The temporaries returned by Json live until the end of the full expression, so their c_str()
  // pointers stay valid during the fprintf.
  std::fprintf(out, "{\"set\": %s, \"target\": %s, \"count\": %zu, \"exit\": %d, \"parts\": [",
               Json(SetBaseName(selected)).c_str(), target.empty() ? "null" : Json(target).c_str(),
               report.Parts.size(), code);
  for (size_t i = 0; i < report.Parts.size(); ++i) {
    const TPartReport& part = report.Parts[i];
    std::fprintf(out, "%s{\"name\": %s, \"size\": ", i == 0 ? "" : ", ", Json(part.Name).c_str());
    if (part.Size >= 0)
      std::fprintf(out, "%lld", static_cast<long long>(part.Size));
    else
      std::fputs("null", out);
    std::fprintf(out, ", \"state\": \"%s\", \"checksum\": \"%s\"}", StateKey(part.State),
                 ChecksumKey(part.Checksum));
  }
  // Every whole-file state other than NotChecked and Verified is reported as "damaged".
  const char* whole = report.Whole == TWholeState::NotChecked ? "unchecked"
                      : report.Whole == TWholeState::Verified ? "ok"
                                                              : "damaged";
  std::fprintf(out,
               "], \"missing_through\": %s, \"whole\": \"%s\", \"proven\": %s, \"recovery\": %s}\n",
               report.MissingThrough.empty() ? "null" : Json(report.MissingThrough).c_str(), whole,
               report.Proven ? "true" : "false", RecoveryJson(recovery).c_str());
}

// Writes one line per part, with the reason in brackets when there is one. The closing sentence
// "Alle N Teile ..." appears only when the set is proven and has no Fault.
void PrintText(const TSetReport& report, FILE* out) {
  for (const TPartReport& part : report.Parts) {
    std::fprintf(out, "%s: %s", part.Name.c_str(), StateText(part.State));
    if (!part.Why.empty()) std::fprintf(out, " (%s)", ConsoleText(part.Why).c_str());
    std::fputc('\n', out);
  }
  if (!report.MissingThrough.empty())
    std::fprintf(out, "weitere Teile bis %s: fehlen\n", report.MissingThrough.c_str());
  // The whole-file line is written only when the file has a name and was actually checked.
  if (!report.WholeName.empty() && report.Whole != TWholeState::NotChecked) {
    std::fprintf(out, "%s (ganze Datei): %s", report.WholeName.c_str(),
                 report.Whole == TWholeState::Verified ? "in Ordnung" : "beschädigt");
    if (!report.WholeWhy.empty()) std::fprintf(out, " (%s)", report.WholeWhy.c_str());
    std::fputc('\n', out);
  }
  if (report.Proven && !report.Fault)
    std::fprintf(out, "Alle %zu Teile sind vorhanden und in Ordnung.\n", report.Parts.size());
}

// Always writes to Err, even under --quiet or --json, so Out holds only the report or the single
// JSON object.
void PrintExplanations(const TSetReport& report, FILE* err) {
  if (report.Fault)
    std::fprintf(err, "%s\n%s\n", ConsoleText(report.Fault->Instruction).c_str(),
                 ConsoleText(report.Fault->Content).c_str());
  if (!report.Unusable.empty())
    std::fprintf(err, "%s\nDer Teilesatz gilt deshalb als nicht geprüft.\n",
                 ConsoleText(report.UnusableText).c_str());
  if (!report.IncompleteList.empty())
    std::fprintf(err,
                 "%s nennt nicht alle Teile; die übrigen sind nur an ihrer Größe und an der "
                 "Prüfsumme der ganzen Datei geprüft, wo es eine gibt.\n",
                 report.IncompleteList.c_str());
  // Written only when there is no Fault. Counting until a number was missing is named as the
  // reason when a list was incomplete or a file was unusable; otherwise the reason is that there
  // is neither a descriptor nor a checksum file.
  if (!report.CountChecked && !report.Fault) {
    if (!report.IncompleteList.empty() || !report.Unusable.empty())
      std::fprintf(err,
                   "Anzahl der Teile nicht geprüft: die Teile wurden gezählt, bis eine "
                   "Nummer fehlte.\n");
    else
      std::fprintf(err,
                   "Anzahl der Teile nicht geprüft: es gibt weder eine KDM-Datei noch eine "
                   "Prüfsummendatei.\n");
  }
  // This hint appears only when nothing else explains the verdict: no fault, no unusable file, no
  // whole-file check, and every part known only by its size.
  if (!report.Fault && report.Whole == TWholeState::NotChecked && report.Unusable.empty() &&
      !report.Parts.empty() &&
      std::all_of(report.Parts.begin(), report.Parts.end(),
                  [](const TPartReport& part) { return part.State == TPartState::SizeFits; }))
    std::fprintf(err, "Ohne Prüfsummendatei lässt sich der Inhalt der Teile nicht prüfen.\n");
}

}  // namespace

// The path must classify as a join selection, which means a part or a KDM file. Without --json,
// recovery data decide the result when they exist, and VerifySet does not run. With --json,
// VerifySet always runs and the recovery data only replace the exit code.
int RunVerifyCommand(const TCliArgs& args, TEnv& env, FILE* out, FILE* err) {
  const std::string path = AbsolutePath(args.File);
  if (ClassifySelection(ExtractFileName(path), env.IsFolder(path)) != TSelectionMode::Join)
    throw TUsageError("Keine Teildatei und keine KDM-Datei: " + args.File);
  // Recovery data check every slice and tell whether the set can be repaired.
  if (!args.Json) {
    // --quiet passes a null Out, so only the exit code and the lines on Err remain.
    if (const std::optional<int> code =
            RunRecoveryVerify(env, path, args.Quiet ? nullptr : out, err))
      return *code;
  }
  const TSetReport report = VerifySet(env, path);
  int code = ExitCodeOf(VerdictOf(report));
  if (args.Json) {
    const std::optional<TRecoveryState> recovery = CheckRecoveryOf(env, path);
    // When recovery data name a set, their code replaces the set's verdict. Example: a missing
    // part that the recovery data can rebuild gives 8 instead of 5.
    if (recovery && recovery->Set) code = RecoveryExitCode(*recovery);
    PrintJson(report, path, code, recovery, out);
  } else if (!args.Quiet)
    PrintText(report, out);
  // The explanations come after the report, so they follow the part lines when Out and Err share a
  // terminal.
  PrintExplanations(report, err);
  return code;
}

}  // namespace kardomel
