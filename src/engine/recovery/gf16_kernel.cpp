// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/gf16_kernel.h"

#include <cstring>

#include "engine/recovery/gf16.h"
#include "engine/recovery/gf16_kernel_x86.h"

namespace kardomel {
namespace {

// Multiplication distributes over xor, so F * w = F * (w & 0xFF) ^ F * (w & 0xFF00). That gives
// one table per byte of the word, 512 words or 1024 bytes in all.
void PreparePortable(uint16_t f, uint8_t* prepared) {
  uint16_t tables[512];
  for (uint32_t b = 0; b < 256; ++b) {
    tables[b] = GfMul(f, static_cast<uint16_t>(b));
    tables[256 + b] = GfMul(f, static_cast<uint16_t>(b << 8));
  }
  std::memcpy(prepared, tables, sizeof tables);
}

void MulAddPortable(const uint8_t* prepared, const uint8_t* src, uint8_t* dst, size_t bytes) {
  uint16_t tables[512];
  std::memcpy(tables, prepared, sizeof tables);
  // Works in whole words; an odd last byte is left untouched.
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    const uint16_t product = tables[src[i]] ^ tables[256 + src[i + 1]];
    // The product goes back low byte first, which matches the little-endian words.
    dst[i] ^= static_cast<uint8_t>(product);
    dst[i + 1] ^= static_cast<uint8_t>(product >> 8);
  }
}

const TGfKernel kPortable{"portable", 1024, PreparePortable, MulAddPortable};

}  // namespace

const TGfKernel& PortableKernel() { return kPortable; }

std::vector<const TGfKernel*> AvailableKernels() {
  std::vector<const TGfKernel*> kernels{&kPortable};
  // The portable kernel comes first and the vector kernels follow slowest first, so the last entry
  // is the fastest.
  for (const TGfKernel* kernel : VectorKernels()) kernels.push_back(kernel);
  return kernels;
}

const TGfKernel& FastestKernel() {
  // The kernel is picked once, on the first call, and kept for the rest of the run.
  static const TGfKernel* fastest = AvailableKernels().back();
  return *fastest;
}

}  // namespace kardomel
