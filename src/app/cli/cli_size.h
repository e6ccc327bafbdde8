// The --size argument of split and send: its bytes, or a refusal that says
// what is wrong with the text the user gave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/interaction.h"

namespace kardomel {

// The bytes of Text (a byte count, a size preset's label, or a number with
// MB or GB). When it is none of these, or not positive, the warning
// "Fehlerhafte Eingabe." goes through Ui, naming Text, saying whether it
// was not understood, not positive or too large, and giving examples; then
// nullopt.
std::optional<int64_t> SizeArgumentOrRefuse(const std::string& text, TInteraction& ui);

}  // namespace kardomel
