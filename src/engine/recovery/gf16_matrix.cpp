// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/gf16_matrix.h"

#include <algorithm>

#include "engine/recovery/gf16.h"
#include "engine/recovery/gf16_kernel.h"
#include "engine/recovery/slice_combiner.h"

namespace kardomel {
namespace {

// Rows of the matrix beside the identity, as 16-bit little-endian words
// that the kernel works on.
class TAugmented {
 public:
  // Each row holds 2N words, or 4N bytes: the matrix's N columns, then the N columns that start as
  // the identity.
  explicit TAugmented(size_t n) : n_(n), width_(4 * n), bytes_(n * width_, 0) {}
  uint8_t* Row(size_t r) { return bytes_.data() + r * width_; }
  uint16_t Get(size_t r, size_t c) {
    return static_cast<uint16_t>(Row(r)[2 * c] | Row(r)[2 * c + 1] << 8);
  }
  void Put(size_t r, size_t c, uint16_t v) {
    Row(r)[2 * c] = static_cast<uint8_t>(v);
    Row(r)[2 * c + 1] = static_cast<uint8_t>(v >> 8);
  }
  size_t Width() const { return width_; }

  // Row R ^= F * row P.
  void AddMultiple(size_t r, size_t p, uint16_t f) {
    // The prepared buffer is 64-byte aligned and as large as any kernel's factor, so whichever
    // kernel is fastest fits in it.
    const TGfKernel& kernel = FastestKernel();
    alignas(64) uint8_t prepared[kMaxPreparedFactor];
    kernel.Prepare(f, prepared);
    // Works on the whole row, both halves; Width is 4N, always an even byte count.
    kernel.MulAdd(prepared, Row(p), Row(r), width_);
  }
  void Scale(size_t r, uint16_t f) {
    for (size_t c = 0; c < 2 * n_; ++c) Put(r, c, GfMul(f, Get(r, c)));
  }

 private:
  size_t n_;
  size_t width_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

bool TGfMatrix::Invert(TGfMatrix& inverse) const {
  TAugmented a(n_);
  // Starts from [A | I]; the same row operations turn it into [I | A^-1].
  for (size_t r = 0; r < n_; ++r) {
    for (size_t c = 0; c < n_; ++c) a.Put(r, c, At(r, c));
    a.Put(r, n_ + r, 1);
  }
  // Many rows share the elimination of a pivot column among the cores.
  const size_t pieces = n_ >= 64 ? WorkerCount() : 1;
  for (size_t c = 0; c < n_; ++c) {
    size_t p = c;
    while (p < n_ && a.Get(p, c) == 0) ++p;
    if (p == n_) return false;
    if (p != c) std::swap_ranges(a.Row(p), a.Row(p) + a.Width(), a.Row(c));
    // Scaling the pivot to 1 lets row R be cleared by adding a(r, c) times row C, since adding and
    // subtracting are both xor in this field.
    a.Scale(c, GfInverse(a.Get(c, c)));
    RunParallel(pieces, [&](size_t piece) {
      // Each piece takes its own band of rows: N = 100 in 4 pieces gives piece 1 rows 25-49. Row C
      // is only read, so no two pieces write the same row.
      for (size_t r = n_ * piece / pieces; r < n_ * (piece + 1) / pieces; ++r)
        if (r != c && a.Get(r, c) != 0) a.AddMultiple(r, c, a.Get(r, c));
    });
  }
  inverse = TGfMatrix(n_);
  for (size_t r = 0; r < n_; ++r)
    for (size_t c = 0; c < n_; ++c) inverse.Set(r, c, a.Get(r, n_ + c));
  return true;
}

}  // namespace kardomel
