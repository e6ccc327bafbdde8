// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_recovery.h"

#include "app/cli/cli_commands.h"
#include "app/cli/cli_verify.h"
#include "app/cli/console_interaction.h"
#include "engine/set_recovery.h"

namespace kardomel {
namespace {

// Gives the empty text for a value outside the three states listed.
const char* StateText(TPar2FileState state) {
  switch (state) {
    case TPar2FileState::Intact:
      return "in Ordnung";
    case TPar2FileState::Missing:
      return "fehlt";
    case TPar2FileState::Damaged:
      return "beschädigt";
  }
  return "";
}

// Prints the parts and whether the set can be repaired to Out (none when
// null); returns the exit code of verify.
int Report(const TRecoveryState& state, FILE* out, FILE* err) {
  // Without a set, the reason goes to Err even when Out is null, and the exit code is 1.
  if (!state.Set) {
    std::fprintf(err, "%s\n", ConsoleText(NotRepairableText(state)).c_str());
    return kExitError;
  }
  // The code is found before the quiet check, so quiet and listed runs end with the same exit
  // code.
  const int code = RecoveryExitCode(state);
  if (out == nullptr) return code;
  for (const auto& [name, fileState] : state.Files)
    std::fprintf(out, "%s: %s\n", name.c_str(), StateText(fileState));
  // A set exists at this point, so the code is 0, 8, 5 or 6. The last branch covers 5 and 6, which
  // are the sets that cannot be repaired.
  if (code == kExitDone)
    std::fprintf(out, "Alle %zu Teile sind vorhanden und in Ordnung.\n", state.Files.size());
  else if (code == kExitRepairable)
    std::fputs("reparierbar\n", out);
  else
    std::fprintf(out, "nicht reparierbar (%llu Blöcke fehlen, %llu vorhanden)\n",
                 static_cast<unsigned long long>(state.Check.MissingSlices),
                 static_cast<unsigned long long>(state.Check.RecoverySlices));
  return code;
}

}  // namespace

// The checks run in order: no set gives 1, intact gives 0, repairable gives 8. A set that cannot
// be repaired gives 6 when no part is missing, so a missing part outranks a damaged one.
int RecoveryExitCode(const TRecoveryState& state) {
  if (!state.Set) return kExitError;
  if (state.Intact()) return kExitDone;
  if (state.Repairable()) return kExitRepairable;
  return state.NamesIn(TPar2FileState::Missing).empty() ? kExitPartDamaged : kExitPartMissing;
}

std::optional<int> RunRecoveryVerify(TEnv& env, const std::string& path, FILE* out, FILE* err) {
  const std::optional<TRecoveryState> state = CheckRecoveryOf(env, path);
  // nullopt means no recovery data were found, which lets the caller fall back to the plain check.
  if (!state) return std::nullopt;
  return Report(*state, out, err);
}

int RunRepairCommand(TEnv& env, const std::string& path, FILE* out, FILE* err) {
  const std::optional<TRecoveryState> state = CheckRecoveryOf(env, path);
  if (!state) {
    std::fprintf(err, "Keine Wiederherstellungsdaten gefunden (%s).\n",
                 RecoveryIndexOf(path).c_str());
    return kExitRefused;
  }
  // Repair goes ahead only on 8. An intact set returns 0 without any rebuilding, a set that cannot
  // be repaired returns 5 or 6, and a missing set returns 1.
  const int verified = Report(*state, out, err);
  if (verified != kExitRepairable) return verified;
  // Names each part rebuilt in place; afterwards the set counts as whole.
  for (const std::string& name : RepairSetInPlace(env, *state))
    std::fprintf(out, "%s: wiederhergestellt\n", name.c_str());
  return kExitDone;
}

}  // namespace kardomel
