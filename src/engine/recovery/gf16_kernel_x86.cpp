// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/gf16_kernel_x86.h"

#include <cstring>

#include "engine/recovery/gf16.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Set only when compiling for x86; elsewhere VectorKernels returns no kernel.
#define KARDOMEL_X86 1
#endif

namespace kardomel {

#ifdef KARDOMEL_X86
namespace {

// The last bytes of a buffer, fewer than a block, in a zero-padded copy
// so that a kernel never reads or writes past the end.
template <size_t Width>
struct TTail {
  // Everything beyond the copied bytes is zero. Zero source words give a zero product, so the
  // padding changes nothing, and only the copied bytes go back to Dst.
  alignas(64) uint8_t Src[Width] = {};
  alignas(64) uint8_t Dst[Width] = {};
  TTail(const uint8_t* src, const uint8_t* dst, size_t bytes) {
    std::memcpy(Src, src, bytes);
    std::memcpy(Dst, dst, bytes);
  }
};

// Split tables: the product of F with each 4-bit piece of a word, low
// bytes of the products in tables 0-3, high bytes in tables 4-7.
void PrepareSplitTables(uint16_t f, uint8_t* prepared) {
  // Piece 0 is bits 0-3 of a word and piece 3 is bits 12-15. By linearity, F * w is the xor of F
  // times each piece, and 16 entries per table fit one byte shuffle. Eight tables of 16 bytes make
  // the 128 prepared bytes.
  for (int piece = 0; piece < 4; ++piece)
    for (int n = 0; n < 16; ++n) {
      const uint16_t product = GfMul(f, static_cast<uint16_t>(n << (4 * piece)));
      prepared[piece * 16 + n] = static_cast<uint8_t>(product);
      // The low bytes of the products sit at 0-63 and the high bytes at 64-127, so table k starts
      // at 16 * k.
      prepared[64 + piece * 16 + n] = static_cast<uint8_t>(product >> 8);
    }
}

// 16 words: T holds the eight split tables.
__attribute__((target("ssse3"))) inline void BlockSsse3(const __m128i* t, const uint8_t* s,
                                                        uint8_t* d) {
  const __m128i lowByte = _mm_set1_epi16(0x00FF);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    // The low and the high bytes of 16 words, each in a vector of its own.
    const __m128i lo = _mm_packus_epi16(_mm_and_si128(a, lowByte), _mm_and_si128(b, lowByte));
    // Every value here is at most 255, so the saturating pack only narrows and never clips.
    const __m128i hi = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    // The 16-bit shift carries bits of the neighbouring byte into the top nibble, and the mask
    // clears them. N0 and N1 are the nibbles of the low byte, N2 and N3 those of the high byte.
    const __m128i n0 = _mm_and_si128(lo, nibble);
    const __m128i n1 = _mm_and_si128(_mm_srli_epi16(lo, 4), nibble);
    const __m128i n2 = _mm_and_si128(hi, nibble);
    const __m128i n3 = _mm_and_si128(_mm_srli_epi16(hi, 4), nibble);
    // Each shuffle looks up every byte's nibble in its 16-entry table. Xoring the four lookups
    // gives the low bytes of the 16 products, and RH holds their high bytes.
    const __m128i rl =
        _mm_xor_si128(_mm_xor_si128(_mm_shuffle_epi8(t[0], n0), _mm_shuffle_epi8(t[1], n1)),
                      _mm_xor_si128(_mm_shuffle_epi8(t[2], n2), _mm_shuffle_epi8(t[3], n3)));
    const __m128i rh =
        _mm_xor_si128(_mm_xor_si128(_mm_shuffle_epi8(t[4], n0), _mm_shuffle_epi8(t[5], n1)),
                      _mm_xor_si128(_mm_shuffle_epi8(t[6], n2), _mm_shuffle_epi8(t[7], n3)));
    __m128i* out = reinterpret_cast<__m128i*>(d);
    // Interleaving RL and RH rebuilds the products as little-endian words in source order: words
    // 0-7 come from the low halves and words 8-15 from the high halves. The xor then adds them to
    // Dst.
    _mm_storeu_si128(out, _mm_xor_si128(_mm_loadu_si128(out), _mm_unpacklo_epi8(rl, rh)));
    _mm_storeu_si128(out + 1, _mm_xor_si128(_mm_loadu_si128(out + 1), _mm_unpackhi_epi8(rl, rh)));
  }
}

__attribute__((target("ssse3"))) void MulAddSsse3(const uint8_t* prepared, const uint8_t* src,
                                                  uint8_t* dst, size_t bytes) {
  __m128i t[8];
  // These are aligned loads, so Prepared must be at least 16-byte aligned.
  for (int k = 0; k < 8; ++k)
    t[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(prepared + 16 * k));
  size_t i = 0;
  // Whole 32-byte blocks go straight through; a rest of fewer than 32 bytes goes through the
  // padded copy.
  for (; i + 32 <= bytes; i += 32) BlockSsse3(t, src + i, dst + i);
  if (i == bytes) return;
  TTail<32> tail(src + i, dst + i, bytes - i);
  BlockSsse3(t, tail.Src, tail.Dst);
  // Only the rest's own bytes are copied back, so nothing past Bytes is written.
  std::memcpy(dst + i, tail.Dst, bytes - i);
}

// 32 words: T holds the eight split tables in both lanes.
__attribute__((target("avx2"))) inline void BlockAvx2(const __m256i* t, const uint8_t* s,
                                                      uint8_t* d) {
  const __m256i lowByte = _mm256_set1_epi16(0x00FF);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    // Packing and unpacking work within 128-bit lanes; the unpack undoes
    // the pack's order, so the words come back where they were.
    const __m256i lo =
        _mm256_packus_epi16(_mm256_and_si256(a, lowByte), _mm256_and_si256(b, lowByte));
    const __m256i hi = _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
    const __m256i n0 = _mm256_and_si256(lo, nibble);
    const __m256i n1 = _mm256_and_si256(_mm256_srli_epi16(lo, 4), nibble);
    const __m256i n2 = _mm256_and_si256(hi, nibble);
    const __m256i n3 = _mm256_and_si256(_mm256_srli_epi16(hi, 4), nibble);
    const __m256i rl = _mm256_xor_si256(
        _mm256_xor_si256(_mm256_shuffle_epi8(t[0], n0), _mm256_shuffle_epi8(t[1], n1)),
        _mm256_xor_si256(_mm256_shuffle_epi8(t[2], n2), _mm256_shuffle_epi8(t[3], n3)));
    const __m256i rh = _mm256_xor_si256(
        _mm256_xor_si256(_mm256_shuffle_epi8(t[4], n0), _mm256_shuffle_epi8(t[5], n1)),
        _mm256_xor_si256(_mm256_shuffle_epi8(t[6], n2), _mm256_shuffle_epi8(t[7], n3)));
    __m256i* out = reinterpret_cast<__m256i*>(d);
    _mm256_storeu_si256(out,
                        _mm256_xor_si256(_mm256_loadu_si256(out), _mm256_unpacklo_epi8(rl, rh)));
    _mm256_storeu_si256(
        out + 1, _mm256_xor_si256(_mm256_loadu_si256(out + 1), _mm256_unpackhi_epi8(rl, rh)));
  }
}

__attribute__((target("avx2"))) void MulAddAvx2(const uint8_t* prepared, const uint8_t* src,
                                                uint8_t* dst, size_t bytes) {
  // The 256-bit shuffle looks up only within each 128-bit lane, so each 16-byte table is copied
  // into both lanes.
  __m256i t[8];
  for (int k = 0; k < 8; ++k)
    t[k] = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(prepared + 16 * k)));
  size_t i = 0;
  // Each block is 64 bytes, or 32 words; the rest is handled as in the SSSE3 kernel.
  for (; i + 64 <= bytes; i += 64) BlockAvx2(t, src + i, dst + i);
  if (i == bytes) return;
  TTail<64> tail(src + i, dst + i, bytes - i);
  BlockAvx2(t, tail.Src, tail.Dst);
  std::memcpy(dst + i, tail.Dst, bytes - i);
}

// Multiplying by F is linear over the 16 bits of a word: four 8x8 bit
// matrices (low/high byte in, low/high byte out), in the row order the
// affine instruction reads (row of output bit i in byte 7 - i).
void PrepareAffine(uint16_t f, uint8_t* prepared) {
  uint16_t column[16];
  // Column J is the image of bit J: F times the word that has only that bit set.
  for (int j = 0; j < 16; ++j) column[j] = GfMul(f, static_cast<uint16_t>(1u << j));
  uint64_t matrices[4] = {};  // lo->lo, hi->lo, lo->hi, hi->hi
  for (int out = 0; out < 16; ++out)
    for (int in = 0; in < 16; ++in) {
      // Output bit Out of the product takes input bit In exactly when bit Out of column In is set.
      if (((column[in] >> out) & 1) == 0) continue;
      // Example: Out = 10 and In = 3 go to matrix 2 (lo->hi), at bit 8 * (7 - 2) + 3 = 43.
      const int which = (out >= 8 ? 2 : 0) + (in >= 8 ? 1 : 0);
      matrices[which] |= uint64_t{1} << (8 * (7 - out % 8) + in % 8);
    }
  // Four 64-bit matrices make up the 32 prepared bytes.
  std::memcpy(prepared, matrices, sizeof matrices);
}

// 32 words: M holds the four matrices (lo->lo, hi->lo, lo->hi, hi->hi).
__attribute__((target("gfni,avx2"))) inline void BlockGfni(const __m256i* m, const uint8_t* s,
                                                           uint8_t* d) {
  const __m256i lowByte = _mm256_set1_epi16(0x00FF);
  const __m256i loLo = m[0], hiLo = m[1], loHi = m[2], hiHi = m[3];
  {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    const __m256i lo =
        _mm256_packus_epi16(_mm256_and_si256(a, lowByte), _mm256_and_si256(b, lowByte));
    const __m256i hi = _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
    // Each affine transform multiplies every byte by an 8x8 bit matrix, with constant 0. The parts
    // from the low and the high input byte are xored into each output byte.
    const __m256i rl = _mm256_xor_si256(_mm256_gf2p8affine_epi64_epi8(lo, loLo, 0),
                                        _mm256_gf2p8affine_epi64_epi8(hi, hiLo, 0));
    const __m256i rh = _mm256_xor_si256(_mm256_gf2p8affine_epi64_epi8(lo, loHi, 0),
                                        _mm256_gf2p8affine_epi64_epi8(hi, hiHi, 0));
    __m256i* out = reinterpret_cast<__m256i*>(d);
    _mm256_storeu_si256(out,
                        _mm256_xor_si256(_mm256_loadu_si256(out), _mm256_unpacklo_epi8(rl, rh)));
    _mm256_storeu_si256(
        out + 1, _mm256_xor_si256(_mm256_loadu_si256(out + 1), _mm256_unpackhi_epi8(rl, rh)));
  }
}

__attribute__((target("gfni,avx2"))) void MulAddGfni(const uint8_t* prepared, const uint8_t* src,
                                                     uint8_t* dst, size_t bytes) {
  uint64_t matrices[4];
  std::memcpy(matrices, prepared, sizeof matrices);
  __m256i m[4];
  // The instruction takes its matrix from the same 64-bit lane as the data, so each matrix is
  // repeated in all four lanes.
  for (int k = 0; k < 4; ++k) m[k] = _mm256_set1_epi64x(static_cast<long long>(matrices[k]));
  size_t i = 0;
  for (; i + 64 <= bytes; i += 64) BlockGfni(m, src + i, dst + i);
  if (i == bytes) return;
  TTail<64> tail(src + i, dst + i, bytes - i);
  BlockGfni(m, tail.Src, tail.Dst);
  std::memcpy(dst + i, tail.Dst, bytes - i);
}

// The split-table kernels prepare eight 16-byte tables and GFNI prepares four 8-byte matrices; all
// of these fit within kMaxPreparedFactor.
const TGfKernel kSsse3{"ssse3", 128, PrepareSplitTables, MulAddSsse3};
const TGfKernel kAvx2{"avx2", 128, PrepareSplitTables, MulAddAvx2};
const TGfKernel kGfni{"gfni", 32, PrepareAffine, MulAddGfni};

}  // namespace

std::vector<const TGfKernel*> VectorKernels() {
  // Fills in the processor data that the __builtin_cpu_supports checks read.
  __builtin_cpu_init();
  std::vector<const TGfKernel*> kernels;
  // The kernels are pushed in order of speed, slowest first, because FastestKernel takes the last
  // entry.
  if (__builtin_cpu_supports("ssse3")) kernels.push_back(&kSsse3);
  if (__builtin_cpu_supports("avx2")) kernels.push_back(&kAvx2);
  // The GFNI kernel also runs AVX2 instructions, so it needs both.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("gfni")) kernels.push_back(&kGfni);
  return kernels;
}

#else
std::vector<const TGfKernel*> VectorKernels() { return {}; }
#endif

}  // namespace kardomel
