#include "app/cli/cli_size.h"

#include <cctype>

#include "engine/part_size.h"
#include "support/numbers.h"
#include "support/text_fields.h"

namespace kardomel {
namespace {

enum class TSizeFault { NotUnderstood, NotPositive, TooLarge };

// Why ParseSizeArgument turned Text down.
TSizeFault FaultOf(const std::string& text) {
  std::string number = text;
  if (number.size() > 2 && (SameTextAscii(number.substr(number.size() - 2), "MB") ||
                            SameTextAscii(number.substr(number.size() - 2), "GB"))) {
    number.resize(number.size() - 2);
    while (!number.empty() && number.back() == ' ') number.pop_back();
  }
  size_t start = number.find_first_not_of(' ');
  if (start == std::string::npos) return TSizeFault::NotUnderstood;
  const bool negative = number[start] == '-';
  if (number[start] == '-' || number[start] == '+') ++start;
  if (start == number.size()) return TSizeFault::NotUnderstood;
  for (size_t i = start; i < number.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(number[i]))) return TSizeFault::NotUnderstood;
  }
  // Digits only: a number that is not positive, or one beyond 64 bits.
  const std::optional<int64_t> value = ParseInt64(number);
  if (negative || (value && *value <= 0)) return TSizeFault::NotPositive;
  return TSizeFault::TooLarge;
}

}  // namespace

std::optional<int64_t> SizeArgumentOrRefuse(const std::string& text, TInteraction& ui) {
  if (std::optional<int64_t> bytes = ParseSizeArgument(text)) return bytes;
  std::string what;
  switch (FaultOf(text)) {
    case TSizeFault::NotUnderstood:
      what = " wurde nicht verstanden.";
      break;
    case TSizeFault::NotPositive:
      what = " ist keine positive Größe.";
      break;
    case TSizeFault::TooLarge:
      what = " ist zu groß.";
      break;
  }
  ui.ShowMessageDialog("Fehlerhafte Eingabe.",
                       "Die Teilgröße \"" + text + "\"" + what +
                           "\rBitte geben Sie Bytes (1456128), eine Vorgabe (\"E-Mail 5MB\") "
                           "oder eine Zahl mit MB oder GB (700MB, 4GB) an.",
                       TMsgKind::Warning, mbOK);
  return std::nullopt;
}

}  // namespace kardomel
