// SPDX-License-Identifier: GPL-3.0-or-later
// The throughput of every GF(2^16) multiply-accumulate kernel this
// processor runs, on one core, with buffers that stay in the cache: the
// figure the recovery data's speed follows from.
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/recovery/gf16_kernel.h"
#include "engine/recovery/slice_combiner.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr size_t kBytes = 32768;
  std::vector<uint8_t> src(kBytes), dst(kBytes);
  for (size_t i = 0; i < kBytes; ++i) src[i] = static_cast<uint8_t>(i * 131 + 7);
  for (const kardomel::TGfKernel* kernel : kardomel::AvailableKernels()) {
    alignas(64) uint8_t prepared[kardomel::kMaxPreparedFactor];
    kernel->Prepare(0x1234, prepared);
    uint64_t bytes = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    while (seconds < 0.5) {
      for (int i = 0; i < 64; ++i) kernel->MulAdd(prepared, src.data(), dst.data(), kBytes);
      bytes += 64 * kBytes;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("kernel %-8s %7.2f GB/s per core%s\n", kernel->Name, bytes / seconds / 1e9,
                kernel == &kardomel::FastestKernel() ? "  (used)" : "");
  }
  // The kernel as the recovery data use it: 205 recovery slices of 128 KiB
  // from batches of 16 input slices, on every core.
  constexpr size_t kSlice = 131072, kOutputs = 205, kBatch = 16;
  std::vector<uint8_t> inputs(kBatch * kSlice, 0x5C);
  std::vector<const uint8_t*> batch;
  for (size_t b = 0; b < kBatch; ++b) batch.push_back(inputs.data() + b * kSlice);
  kardomel::TSliceCombiner combiner(kOutputs, kSlice);
  const Clock::time_point start = Clock::now();
  int rounds = 0;
  double seconds = 0;
  while (seconds < 1.0) {
    combiner.Add(batch, [](size_t o, size_t b) { return static_cast<uint16_t>(o * 31 + b + 2); });
    ++rounds;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::printf("combined on %u cores: %.2f GB/s (input bytes times recovery slices)\n",
              kardomel::WorkerCount(), rounds * double(kBatch * kSlice * kOutputs) / seconds / 1e9);
  return dst[0] == 0x5A ? 1 : 0;  // keeps the work from being optimised away
}
