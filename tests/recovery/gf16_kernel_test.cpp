// SPDX-License-Identifier: GPL-3.0-or-later
// The field's arithmetic against its definition, and every kernel the
// processor offers against a word-by-word reference on random data.
#include "engine/recovery/gf16_kernel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/recovery/gf16.h"

namespace kardomel::testing {
namespace {

// GfMul and GfExp are both checked against x^16 reduced by hand, so the multiplication and the
// power table must use the same reduction; random pairs then test inverses, commutativity and
// GfPow.
TEST(Gf16Test, FieldFollowsItsPolynomialAndConstants) {
  // x^15 * x = x^16 = x^12 + x^3 + x + 1.
  EXPECT_EQ(GfMul(0x8000, 2), 0x100B);
  EXPECT_EQ(GfExp(16), 0x100B);
  std::mt19937 random(7);
  for (int i = 0; i < 1000; ++i) {
    // The modulo and the added 1 keep a within 1..65535, so it is never zero, which has no
    // inverse; b may be zero.
    const uint16_t a = static_cast<uint16_t>(random() % 65535 + 1);
    const uint16_t b = static_cast<uint16_t>(random());
    EXPECT_EQ(GfMul(a, GfInverse(a)), 1) << a;
    EXPECT_EQ(GfMul(a, b), GfMul(b, a));
    EXPECT_EQ(GfPow(a, 3), GfMul(a, GfMul(a, a)));
  }
  // The exponents skip the multiples of 3, 5, 17 and 257.
  const uint32_t logs[] = {1, 2, 4, 7, 8, 11, 13, 14, 16, 19, 22, 23};
  // 65535 = 3 * 5 * 17 * 257 is the order of the field's multiplicative group, so an exponent that
  // avoids these factors makes each constant a generator of the whole group.
  for (uint32_t i = 0; i < std::size(logs); ++i) EXPECT_EQ(InputConstant(i), GfExp(logs[i])) << i;
  // The last allowed slice index must land on exponent 65534.
  EXPECT_EQ(InputConstant(kMaxInputSlices - 1), GfExp(65534));
}

// Reads the little-endian 16-bit word that starts at byte i; i + 1 must be within the vector.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t i) {
  return static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
}

// Each kernel must match the reference for every size and factor, with random bytes in both source
// and destination so that the add (XOR) into dst is tested too.
TEST(Gf16KernelTest, EveryKernelMatchesTheReference) {
  std::mt19937 random(11);
  const std::vector<const TGfKernel*> kernels = AvailableKernels();
  ASSERT_FALSE(kernels.empty());
  EXPECT_STREQ(kernels.front()->Name, "portable");
  for (const TGfKernel* kernel : kernels) {
    std::cout << "kernel " << kernel->Name << "\n";
    // The sizes range from empty, through either side of 32 and 64 bytes, to past 65536, so both
    // whole blocks and short tails are covered.
    for (size_t bytes : {0, 2, 4, 30, 32, 62, 64, 66, 126, 4098, 65536 + 34}) {
      // Zero and one are the trivial factors, and 0x8000 overflows on any doubling, so reduction
      // is involved.
      for (uint16_t f : {0, 1, 2, 0x8000, 0xFFFF, 0x1234, static_cast<int>(random() & 0xFFFF)}) {
        std::vector<uint8_t> src(bytes), dst(bytes);
        for (auto& b : src) b = static_cast<uint8_t>(random());
        for (auto& b : dst) b = static_cast<uint8_t>(random());
        std::vector<uint8_t> expected = dst;
        // Builds the reference word by word: each dst word is XORed with f times the src word at
        // the same offset.
        for (size_t i = 0; i + 1 < bytes; i += 2) {
          const uint16_t w = Word(expected, i) ^ GfMul(f, Word(src, i));
          expected[i] = static_cast<uint8_t>(w);
          expected[i + 1] = static_cast<uint8_t>(w >> 8);
        }
        // Sized for the largest prepared factor of any kernel and aligned to 64 bytes; the next
        // line checks that this kernel fits.
        alignas(64) uint8_t prepared[kMaxPreparedFactor];
        ASSERT_LE(kernel->PreparedSize, sizeof prepared);
        // Prepare must run before MulAdd, which reads only the prepared form of f and never f
        // itself.
        kernel->Prepare(f, prepared);
        kernel->MulAdd(prepared, src.data(), dst.data(), bytes);
        ASSERT_EQ(dst, expected) << kernel->Name << " bytes " << bytes << " factor " << f;
      }
    }
  }
}

}  // namespace
}  // namespace kardomel::testing
