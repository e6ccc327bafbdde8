// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a .par2 file, as any set that arrives may carry them: the
// packets found are whole and hashed right, and a set made of them names
// only files in its own folder, within the limits of the field.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/recovery/gf16.h"
#include "engine/recovery/par2_set.h"

namespace {

// The file's bytes as a stream.
class TBytes : public kardomel::TStream64 {
 public:
  explicit TBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  uint32_t Read(void* buffer, uint32_t count) override {
    const size_t n = std::min<size_t>(count, bytes_.size() - std::min(position_, bytes_.size()));
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<uint32_t>(n);
  }
  int64_t Seek(int64_t offset, uint16_t origin) override {
    const int64_t base = origin == 0   ? 0
                         : origin == 2 ? static_cast<int64_t>(bytes_.size())
                                       : static_cast<int64_t>(position_);
    position_ = static_cast<size_t>(std::max<int64_t>(0, base + offset));
    return static_cast<int64_t>(position_);
  }
  uint32_t Write(const void*, uint32_t) override { return 0; }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes stream(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<kardomel::TFilePackets> files{{"/set/film.par2", kardomel::ReadPar2Packets(stream)}};
  for (const kardomel::TPar2Packet& packet : files[0].Packets) {
    if (packet.Type.size() != 16 || packet.Body.size() % 4 != 0) std::abort();
    if (packet.DataOffset >= 0 && packet.DataOffset + packet.DataSize > static_cast<int64_t>(size))
      std::abort();
  }
  const std::optional<kardomel::TPar2Set> set = kardomel::Par2SetOfPackets(files, "/set/film.par2");
  if (!set) return 0;
  if (set->InputSlices > kardomel::kMaxInputSlices || set->SliceSize % 4 != 0) std::abort();
  for (const kardomel::TPar2SetFile& file : set->Files)
    if (file.File.Name.find('/') != std::string::npos || file.File.Name == "..") std::abort();
  return 0;
}
