// SPDX-License-Identifier: GPL-3.0-or-later
// The --size argument of split and send: its bytes, or a refusal that says
// what is wrong with the text the user gave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/interaction.h"

namespace kardomel {

// The bytes of Text by the size rule (ReadSizeText). A text that gives none
// is refused with the warning "Fehlerhafte Eingabe." through Ui, naming the
// text, what is wrong with it and examples; then nullopt.
std::optional<int64_t> SizeArgumentOrRefuse(const std::string& text, TInteraction& ui);

}  // namespace kardomel
