// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recovery/slice_combiner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace kardomel {
namespace {

// Bytes of an output worked on at once: the output chunk stays in the
// first-level cache, a batch of input chunks in the second.
constexpr size_t kChunk = 8192;

// Frees with the same 64-byte alignment that Add allocates with; a plain delete would not match
// that allocation.
struct TAlignedFree {
  void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t(64)); }
};

}  // namespace

unsigned WorkerCount() {
  // Computed once; hardware_concurrency may report 0, which the clamp turns into 1 thread, and no
  // more than 16 are used.
  static const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  return count;
}

void RunParallel(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    // Every thread takes the next index from the shared counter, so uneven items balance out;
    // after a failure the thread keeps going, so every item still runs, and only the first
    // exception is kept.
    for (size_t i; (i = next.fetch_add(1)) < count;) try {
        work(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
  };
  std::vector<std::thread> threads;
  // The caller is one of the workers, so one fewer thread is started; with Count 0 none are
  // started and the caller's loop ends at once.
  const size_t helpers = std::min<size_t>(WorkerCount(), count) - (count > 0 ? 1 : 0);
  for (size_t t = 0; t < helpers; ++t) threads.emplace_back(worker);
  worker();
  // All threads are joined before rethrowing, because they use Next and Failure on this stack
  // frame.
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

TSliceCombiner::TSliceCombiner(size_t outputs, size_t length, const TGfKernel& kernel)
    : outputs_(outputs),
      length_(length),
      stride_(SkewedStride(length)),
      kernel_(kernel),
      buffer_(outputs * stride_, 0) {}

void TSliceCombiner::Add(const std::vector<const uint8_t*>& inputs, const TFactorOf& factorOf) {
  if (inputs.empty() || outputs_ == 0 || length_ == 0) return;
  // Each prepared factor table is rounded up to 64 bytes so that each one starts aligned, for
  // example 100 bytes become 128; table (O, B) lies at (O × inputs + B) × stride.
  const size_t stride = (kernel_.PreparedSize + 63) / 64 * 64;
  const size_t count = outputs_ * inputs.size();
  std::unique_ptr<uint8_t, TAlignedFree> prepared(
      static_cast<uint8_t*>(::operator new[](count* stride, std::align_val_t(64))));
  RunParallel(outputs_, [&](size_t o) {
    for (size_t b = 0; b < inputs.size(); ++b)
      kernel_.Prepare(factorOf(o, b), prepared.get() + (o * inputs.size() + b) * stride);
  });
  // Byte ranges of whole chunks, a few per thread so that one slow core
  // does not hold the others up.
  const size_t chunks = (length_ + kChunk - 1) / kChunk;
  // With up to four pieces per worker, 1 MiB (128 chunks) on 8 workers makes 32 pieces of 4
  // chunks.
  const size_t pieces = std::min<size_t>(chunks, WorkerCount() * 4);
  RunParallel(pieces, [&](size_t piece) {
    // Piece boundaries fall on whole chunks, so the pieces cover the slice without gaps, and only
    // the last piece is cut at Length. Since the byte ranges are disjoint, threads write the
    // outputs without a lock.
    const size_t from = chunks * piece / pieces * kChunk;
    const size_t to = std::min(length_, chunks * (piece + 1) / pieces * kChunk);
    AddRange(inputs, prepared.get(), from, to);
  });
}

void TSliceCombiner::AddRange(const std::vector<const uint8_t*>& inputs, const uint8_t* prepared,
                              size_t from, size_t to) {
  const size_t stride = (kernel_.PreparedSize + 63) / 64 * 64;
  for (size_t at = from; at < to; at += kChunk) {
    const size_t n = std::min(kChunk, to - at);
    // One output chunk takes every input in turn before the next output, so it stays in the cache
    // while the inputs pass.
    for (size_t o = 0; o < outputs_; ++o) {
      uint8_t* out = Output(o) + at;
      for (size_t b = 0; b < inputs.size(); ++b)
        kernel_.MulAdd(prepared + (o * inputs.size() + b) * stride, inputs[b] + at, out, n);
    }
  }
}

}  // namespace kardomel
