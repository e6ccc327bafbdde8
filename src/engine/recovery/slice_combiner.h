// SPDX-License-Identifier: GPL-3.0-or-later
// Sums of slices times factors over GF(2^16), the whole work of making and
// using recovery data: each output buffer receives, word by word, the sum
// of every input slice times a factor of its own. The work is split over
// the processor's cores by byte ranges, and done in cache-sized chunks so
// that an output chunk stays in the cache while a batch of inputs passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/recovery/gf16_kernel.h"

namespace kardomel {

// How far apart buffers of Length bytes lie in one allocation: a little
// more than their length, so that the same offset in each falls into
// another cache set (slices are often a power of two long, and 17 chunks at
// such a stride would evict each other).
inline size_t SkewedStride(size_t length) { return (length + 63) / 64 * 64 + 4160; }

// The factor of input B for output O.
using TFactorOf = std::function<uint16_t(size_t output, size_t input)>;

class TSliceCombiner {
 public:
  // Outputs buffers of Length bytes (even), all zero.
  TSliceCombiner(size_t outputs, size_t length, const TGfKernel& kernel = FastestKernel());

  // Adds to every output the sum over Inputs (each Length bytes) of the
  // input times FactorOf(output, index in Inputs).
  void Add(const std::vector<const uint8_t*>& inputs, const TFactorOf& factorOf);

  size_t Outputs() const { return outputs_; }
  size_t Length() const { return length_; }
  uint8_t* Output(size_t o) { return buffer_.data() + o * stride_; }

 private:
  void AddRange(const std::vector<const uint8_t*>& inputs, const uint8_t* prepared, size_t from,
                size_t to);

  size_t outputs_;
  size_t length_;
  size_t stride_;
  const TGfKernel& kernel_;
  std::vector<uint8_t> buffer_;
};

// How many threads the work is shared among: the processor's cores.
unsigned WorkerCount();

// Runs Work(index) for index 0 .. Count-1 over WorkerCount() threads (the
// caller's among them), and returns when all are done. An exception of a
// work item is raised again here.
void RunParallel(size_t count, const std::function<void(size_t)>& work);

}  // namespace kardomel
