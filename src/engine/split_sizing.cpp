// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split_sizing.h"

#include <optional>

#include "engine/part_size.h"
#include "engine/size_text.h"
#include "support/numbers.h"

namespace kardomel {

int64_t SizeLeads(int64_t srcSize, TSizeTexts& texts) {
  texts.Size = ResolvePresetLabel(texts.Size);
  // A size with its unit ("5 MB", "5MB", "4 GB") becomes its bytes, as the
  // command line takes it.
  if (StrToInt64Def(texts.Size, 0) <= 0) {
    if (std::optional<int64_t> bytes = ReadSizeText(texts.Size).Bytes)
      texts.Size = std::to_string(*bytes);
  }
  const int64_t size = StrToInt64Def(texts.Size, 0);
  if (size <= 0) return 0;
  texts.Count = std::to_string(CountFromSize(srcSize, size));
  return size;
}

bool CountLeads(int64_t srcSize, TSizeTexts& texts, TInteraction& ui) {
  const int64_t typed = StrToInt64Def(texts.Count, 0);
  const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(typed));
  if (count < 1) {
    ui.ShowMessageDialog("Fehlerhafte Eingabe.", "Der Wert muss größer als 0 sein.",
                         TMsgKind::Warning, mbOK);
    texts.Count.clear();
    return false;
  }
  texts.Size = std::to_string(SizeFromCount(srcSize, count));
  return true;
}

TPartSizing SplitSizing(int64_t srcSize, TSizeTexts& texts, TSizeLead lead, TInteraction& ui) {
  TPartSizing sizing;
  // A size typed with its unit or thousands dots and not yet evaluated
  // leads as if the field had been left; one that the rule cannot read is
  // named, not taken for a missing size.
  if (lead == TSizeLead::Texts && !texts.Size.empty() && !ParseInt64(texts.Size)) {
    const TSizeReading reading = ReadSizeText(texts.Size);
    if (!reading.Bytes) {
      ui.ShowMessageDialog("Fehlerhafte Eingabe.", SizeRefusalText(texts.Size, reading.Fault),
                           TMsgKind::Warning, mbOK);
      sizing.SizeRefused = true;
      return sizing;
    }
    lead = TSizeLead::Size;
  }
  if (lead == TSizeLead::Size) SizeLeads(srcSize, texts);
  if (lead == TSizeLead::Count || (texts.Size.empty() && !texts.Count.empty()))
    sizing.CountRefused = !CountLeads(srcSize, texts, ui);
  sizing.PartSize = StrToInt64Def(texts.Size, 0);
  sizing.PartCount = StrToInt64Def(texts.Count, 0);
  return sizing;
}

}  // namespace kardomel
