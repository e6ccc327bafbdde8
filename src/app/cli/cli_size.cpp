// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_size.h"

#include "engine/size_text.h"

namespace kardomel {

// ReadSizeText gives either Bytes or a Fault. The warning is built from the text and the Fault,
// and nullopt tells the caller that the input was refused.
std::optional<int64_t> SizeArgumentOrRefuse(const std::string& text, TInteraction& ui) {
  const TSizeReading reading = ReadSizeText(text);
  if (reading.Bytes) return reading.Bytes;
  ui.ShowMessageDialog("Fehlerhafte Eingabe.", SizeRefusalText(text, reading.Fault),
                       TMsgKind::Warning, mbOK);
  return std::nullopt;
}

}  // namespace kardomel
