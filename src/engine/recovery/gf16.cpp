// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/gf16.h"

#include <array>
#include <vector>

namespace kardomel {
namespace {

// The field polynomial's bits 16, 12, 3, 1 and 0.
constexpr uint32_t kPolynomial = 0x1100B;
constexpr uint32_t kOrder = 65535;  // elements of the multiplicative group

struct TTables {
  // Exp holds two rounds, so that the sum of two logarithms needs no modulo.
  std::vector<uint16_t> Exp = std::vector<uint16_t>(2 * kOrder);
  std::vector<uint16_t> Log = std::vector<uint16_t>(kOrder + 1);
  std::vector<uint16_t> Constants;

  TTables() {
    uint32_t value = 1;
    for (uint32_t i = 0; i < kOrder; ++i) {
      Exp[i] = Exp[i + kOrder] = static_cast<uint16_t>(value);
      Log[value] = static_cast<uint16_t>(i);
      value <<= 1;
      // Multiplying by 2 is a shift, and once bit 16 is set, xoring in the polynomial brings the
      // value back below 65536.
      if (value & 0x10000) value ^= kPolynomial;
    }
    // Keeps only the exponents that share no factor with 65535, in rising order, so Constants[i]
    // is the i-th input constant.
    for (uint32_t n = 1; n < kOrder; ++n)
      if (n % 3 != 0 && n % 5 != 0 && n % 17 != 0 && n % 257 != 0) Constants.push_back(Exp[n]);
  }
};

const TTables& Tables() {
  static const TTables tables;
  return tables;
}

}  // namespace

uint16_t GfMul(uint16_t a, uint16_t b) {
  if (a == 0 || b == 0) return 0;
  const TTables& t = Tables();
  return t.Exp[t.Log[a] + t.Log[b]];
}

uint16_t GfPow(uint16_t a, uint32_t e) {
  if (e == 0) return 1;
  if (a == 0) return 0;
  const TTables& t = Tables();
  // The product is taken in 64 bits because a log of up to 65534 times an exponent of up to 2^32 -
  // 1 overflows 32 bits. Example: GfPow(2, 65536) gives log 1 x 65536 mod 65535 = 1, so the result
  // is 2.
  return t.Exp[(static_cast<uint64_t>(t.Log[a]) * e) % kOrder];
}

uint16_t GfInverse(uint16_t a) {
  const TTables& t = Tables();
  // The inverse's log is 65535 - Log[a]; the modulo maps a = 1 (log 0) to Exp[0] = 1.
  return t.Exp[(kOrder - t.Log[a]) % kOrder];
}

uint16_t GfExp(uint32_t log) { return Tables().Exp[log % kOrder]; }

// at() raises std::out_of_range for an index past the end of the table.
uint16_t InputConstant(uint32_t index) { return Tables().Constants.at(index); }

}  // namespace kardomel
