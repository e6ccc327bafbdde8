// SPDX-License-Identifier: GPL-3.0-or-later
// The multiply-accumulate at the heart of recovery data: Dst ^= F * Src,
// word by word over GF(2^16). One portable kernel and several that use the
// processor's vector instructions; the fastest one the processor has is
// picked at run time, and all of them give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kardomel {

// The most bytes a prepared factor takes (the portable kernel's tables).
inline constexpr size_t kMaxPreparedFactor = 1024;

struct TGfKernel {
  const char* Name;
  // Bytes of a prepared factor; Prepare writes that many.
  size_t PreparedSize;
  // Turns the factor F into the tables MulAdd works with (Prepared must be
  // 32-byte aligned).
  void (*Prepare)(uint16_t f, uint8_t* prepared);
  // Dst ^= F * Src for Bytes bytes (an even number) of 16-bit little-endian
  // words, F given as Prepare made it.
  void (*MulAdd)(const uint8_t* prepared, const uint8_t* src, uint8_t* dst, size_t bytes);
};

// The portable kernel: two 256-entry tables of products, one per byte.
const TGfKernel& PortableKernel();
// Every kernel this processor can run, the portable one first and the
// fastest last.
std::vector<const TGfKernel*> AvailableKernels();
// The fastest kernel this processor can run.
const TGfKernel& FastestKernel();

}  // namespace kardomel
