// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/checksum_copy.h"

#include <memory>

namespace kardomel {
namespace {

// Each block goes to every digest in turn, in the order of the vector.
void Give(const std::vector<TDigest*>& digests, const char* data, uint32_t size) {
  for (TDigest* digest : digests) digest->Update(data, size);
}

}  // namespace

int64_t CopyDigesting(TStream64& dest, TStream64& source, int64_t count,
                      const std::vector<TDigest*>& digests, TCopyObserver* observer) {
  // One heap buffer serves the whole copy; each block is read into it and written from it.
  std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
  int64_t done = 0;
  while (done < count) {
    const int64_t left = count - done;
    // The last block is cut to what is left; with a 4-byte buffer, a count of 10 gives blocks of
    // 4, 4 and 2, so no more than Count bytes are ever read.
    const uint32_t block = left < kCopyBufferSize ? static_cast<uint32_t>(left) : kCopyBufferSize;
    const uint32_t got = source.Read(buffer.get(), block);
    // A read of nothing is taken as the end of the source; the return value is then below Count.
    if (got == 0) break;
    const uint32_t put = dest.Write(buffer.get(), got);
    // Only the bytes actually written reach the digests, so after a short write the hashes still
    // match Dest.
    Give(digests, buffer.get(), put);
    done += put;
    if (observer != nullptr && put > 0) observer->Copied(done);
    if (put != got) {
      // The offset put - got is minus the bytes read but not written; after it the loop stops.
      source.Seek(static_cast<int64_t>(put) - static_cast<int64_t>(got), 1);
      break;
    }
  }
  return done;
}

int64_t ReadDigesting(TStream64& source, const std::vector<TDigest*>& digests,
                      TCopyObserver* observer) {
  std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
  int64_t done = 0;
  for (;;) {
    // There is no count here; reading goes on until Read returns nothing.
    const uint32_t got = source.Read(buffer.get(), kCopyBufferSize);
    if (got == 0) break;
    Give(digests, buffer.get(), got);
    done += got;
    // The observer gets the running total after every block.
    if (observer != nullptr) observer->Copied(done);
  }
  return done;
}

}  // namespace kardomel
