// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a set without joining it: every part against the checksum file and
// the part sizes, the whole against the checksum files, for "kardomel-cli
// verify".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/set_check.h"

namespace kardomel {

enum class TPartState {
  Verified,  // its checksum fits
  SizeFits,  // no checksum lists it; its size fits the set
  Missing,
  Damaged,  // wrong size or wrong checksum
};

// What a part's own checksum says, where the checksum file lists one.
enum class TChecksumVerdict { None, Match, Mismatch };

struct TPartReport {
  std::string Name;
  TPartState State = TPartState::Missing;
  std::string Why;    // for Damaged
  int64_t Size = -1;  // -1 when missing
  TChecksumVerdict Checksum = TChecksumVerdict::None;
};

enum class TWholeState { NotChecked, Verified, Damaged };

struct TSetReport {
  std::optional<TSetFault> Fault;  // the files beside the parts contradict each other
  std::vector<TPartReport> Parts;
  // The rebuilt file's name, as a checksum file, the descriptor file or the
  // parts' names (film.7z.001) give it; empty when none does.
  std::string WholeName;
  TWholeState Whole = TWholeState::NotChecked;
  std::string WholeWhy;
  bool CountChecked = false;
  // When set, Parts ends with a missing part after which no part lies in
  // the folder: every part from it up to this one (the set's last) is
  // missing too and not listed one by one.
  std::string MissingThrough;
  // Checksum files that could not be read or understood: the set is then
  // not proven, whatever the rest shows.
  std::vector<TUnusableFile> Unusable;
  std::string UnusableText;
  // The .sha256 whose list ends before the set's last part; empty when none.
  std::string IncompleteList;
  // Every part present and right, shown by a checksum of each part or of
  // the whole, and every checksum file beside the set usable.
  bool Proven = false;
  bool AnyMissing = false;  // a part is missing (listed, or shown by a gap)
  bool AnyDamaged = false;  // a part or the whole does not fit
};

// How a verified set stands, most serious first, for a script's exit code.
enum class TSetVerdict {
  Contradicted,  // the files beside the parts contradict each other
  Damaged,       // a part, or the whole, does not fit
  Missing,       // a part is missing
  Unchecked,     // all there, but nothing (usable) to check the content against
  Proven,        // every part there and shown right by checksums
};
TSetVerdict VerdictOf(const TSetReport& report);

// Checks the set MemberPath (any part or the descriptor file) belongs to.
// Raises EFileError when a part cannot be read, EConvertError for a
// descriptor file whose numbers are no numbers.
TSetReport VerifySet(TEnv& env, const std::string& memberPath);

}  // namespace kardomel
