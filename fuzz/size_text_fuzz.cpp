// SPDX-License-Identifier: GPL-3.0-or-later
// A part size as typed into a size field or on the command line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/part_size.h"
#include "engine/size_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kardomel::EvaluateSizeText(text);
  // A reading is bytes exactly when it has no fault; a refusal can be told.
  const kardomel::TSizeReading reading = kardomel::ReadSizeText(text);
  if (reading.Bytes.has_value() != (reading.Fault == kardomel::TSizeFault::None)) std::abort();
  if (!reading.Bytes && kardomel::SizeRefusalText(text, reading.Fault).empty()) std::abort();
  if (std::optional<int64_t> bytes = kardomel::ParseSizeArgument(text)) {
    if (*bytes <= 0) std::abort();
    // The count and size derived from it stay in range for any source.
    if (kardomel::CountFromSize(INT64_MAX, *bytes) < 1) std::abort();
    if (kardomel::SizeFromCount(*bytes, 999) < 1) std::abort();
    // Its byte count typed again means the same size.
    if (kardomel::ParseSizeArgument(std::to_string(*bytes)) != bytes) std::abort();
  }
  return 0;
}
