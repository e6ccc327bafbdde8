// SPDX-License-Identifier: GPL-3.0-or-later
// Square matrices over GF(2^16) and their inverse, for solving a repair's
// system of equations: row operations go through the fast kernel, spread
// over the cores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kardomel {

class TGfMatrix {
 public:
  explicit TGfMatrix(size_t n) : n_(n), values_(n * n, 0) {}
  size_t Size() const { return n_; }
  uint16_t At(size_t row, size_t column) const { return values_[row * n_ + column]; }
  void Set(size_t row, size_t column, uint16_t value) { values_[row * n_ + column] = value; }

  // The inverse (Gauss-Jordan elimination); false when the matrix is
  // singular.
  bool Invert(TGfMatrix& inverse) const;

 private:
  size_t n_;
  std::vector<uint16_t> values_;
};

}  // namespace kardomel
