// SPDX-License-Identifier: GPL-3.0-or-later
// Arithmetic in GF(2^16) as PAR2 recovery data uses it: the field made by
// the polynomial x^16 + x^12 + x^3 + x + 1, in which 2 generates every
// non-zero element. Data are read as 16-bit little-endian words of it.
#pragma once

#include <cstdint>

namespace kardomel {

// The product of A and B in the field.
uint16_t GfMul(uint16_t a, uint16_t b);
// A to the power E (A^0 = 1, also for A = 0).
uint16_t GfPow(uint16_t a, uint32_t e);
// The inverse of A; A must not be 0.
uint16_t GfInverse(uint16_t a);
// 2 to the power Log (Log taken modulo 65535).
uint16_t GfExp(uint32_t log);

// How many input slices a recovery set can have: the exponents that make
// distinct, well-behaved constants are the numbers below 65535 that share
// no factor with it (3, 5, 17, 257), and there are 32,768 of them.
inline constexpr uint32_t kMaxInputSlices = 32768;

// The constant input slice Index (counted from 0 over the set) is multiplied
// with: 2 to the power of the Index-th number not divisible by 3, 5, 17 or
// 257 (1, 2, 4, 7, 8, ...). Index must be below kMaxInputSlices.
uint16_t InputConstant(uint32_t index);

}  // namespace kardomel
