// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/fault_env.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "support/errors.h"

namespace kardomel::testing {
namespace {

// True when Path is Folder itself or lies below it; comparing against Folder plus "/" keeps
// "/a/bc" from counting as under "/a/b". Folder keys are passed through Strip first, so they carry
// no trailing slash of their own.
bool Under(const std::string& folder, const std::string& path) {
  return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// The longest key of Folders under which Path lies; "" when there is none.
template <class Container, class KeyOf>
std::string Longest(const Container& folders, const std::string& path, KeyOf key) {
  // Starts empty, so the result stays "" when no key contains Path; with keys "/m" and "/m/sub",
  // the path "/m/sub/f" matches both and "/m/sub" wins as the longer one.
  std::string best;
  for (const auto& entry : folders) {
    const std::string& folder = key(entry);
    if (Under(folder, path) && folder.size() >= best.size()) best = folder;
  }
  return best;
}

// Key extractor for std::map entries, so Longest can search capacity_ and free_ alike.
std::string MapKey(const std::pair<const std::string, int64_t>& entry) { return entry.first; }

constexpr const char* kCannotWrite = "Datei kann nicht geschrieben werden";

// Forwards to the real stream, stopping writes and failing reads as told.
class TFaultStream : public TStream64 {
 public:
  // Room returns how many bytes the next write may still put; negative = no
  // limit. CountWrite is called before each write and may raise.
  TFaultStream(std::unique_ptr<TStream64> inner, std::string path, std::function<int64_t()> room,
               int readErrorBlock, std::function<void()> countWrite)
      : inner_(std::move(inner)),
        path_(std::move(path)),
        room_(std::move(room)),
        readErrorBlock_(readErrorBlock),
        countWrite_(std::move(countWrite)) {}

  // reads_ counts the Read calls on this stream from 1, so only the readErrorBlock_-th call
  // throws, and later reads go to the inner stream again; a block of 0 never matches.
  uint32_t Read(void* buffer, uint32_t count) override {
    if (++reads_ == readErrorBlock_)
      throw EFileError("Datei kann nicht gelesen werden", path_, EIO);
    return inner_->Read(buffer, count);
  }
  // countWrite_ runs first, so the N-th write throws before any byte reaches the inner stream.
  // Room then clamps Count: with room 100 and a write of 4096, only 100 bytes are written and 100
  // is returned, a short write with no error; room 0 returns 0 without calling the inner stream.
  uint32_t Write(const void* buffer, uint32_t count) override {
    if (countWrite_) countWrite_();
    int64_t room = room_ ? room_() : -1;
    if (room >= 0 && room < count) count = static_cast<uint32_t>(room);
    return count == 0 ? 0 : inner_->Write(buffer, count);
  }
  int64_t Seek(int64_t offset, uint16_t origin) override { return inner_->Seek(offset, origin); }
  void SetSize(int64_t size) override { inner_->SetSize(size); }
  void Flush() override { inner_->Flush(); }

 private:
  std::unique_ptr<TStream64> inner_;
  std::string path_;
  std::function<int64_t()> room_;
  int readErrorBlock_;
  std::function<void()> countWrite_;
  // Counts the reads on this stream alone, unlike the environment-wide counts.
  int reads_ = 0;
};

}  // namespace

// Drops trailing slashes but keeps a lone "/" so the root does not become ""; for example
// "/tmp/x//" becomes "/tmp/x".
std::string TFaultEnv::Strip(const std::string& folder) {
  std::string out = folder;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

void TFaultEnv::SetCapacity(const std::string& folder, int64_t capacity) {
  capacity_[Strip(folder)] = capacity;
}

// Sums only the non-folder entries directly inside Folder, without descending. It is measured anew
// on every call, so a deleted file frees capacity at once and a file being written counts with its
// current size.
int64_t TFaultEnv::Used(const std::string& folder) {
  int64_t used = 0;
  for (const std::string& name : Target()->ListFolder(folder)) {
    const std::string path = folder + "/" + name;
    if (!Target()->IsFolder(path)) used += Target()->EntrySize(path);
  }
  return used;
}

std::string TFaultEnv::CapacityFolder(const std::string& path) const {
  return Longest(capacity_, Strip(path), MapKey);
}

// The count rises under the lock before the path is checked, so with several threads exactly one
// open is the N-th, and opens that then fail still count.
void TFaultEnv::CountOpen(const std::string& path) {
  std::lock_guard<std::mutex> lock(counting_);
  if (++opens_ == failNthOpen_) throw EFileError("Datei kann nicht geöffnet werden", path, EIO);
  auto failing = failOpen_.find(path);
  if (failing != failOpen_.end())
    throw EFileError("Datei kann nicht geöffnet werden", path, failing->second);
}

// Path is where the stream writes, recorded in Written and used for read faults; faultsOf chooses
// the short-write and capacity settings, so a temporary file gets its target's. A short-write
// setting wins over a capacity folder.
std::unique_ptr<TStream64> TFaultEnv::Wrap(std::unique_ptr<TStream64> inner,
                                           const std::string& path, const std::string& faultsOf,
                                           bool writing) {
  std::function<int64_t()> room;
  std::function<void()> countWrite;
  if (writing) {
    {
      std::lock_guard<std::mutex> lock(counting_);
      written_.push_back(path);
    }
    const std::string limited = CapacityFolder(faultsOf);
    auto shortWrite = shortWrite_.find(faultsOf);
    if (shortWrite != shortWrite_.end()) {
      const int64_t limit = shortWrite->second;
      // The raw pointer stays valid because the returned TFaultStream owns the inner stream and
      // the lambda. With limit 1000 and position 900, room is 100.
      TStream64* raw = inner.get();
      room = [raw, limit] {
        int64_t left = limit - raw->Position();
        return left < 0 ? 0 : left;
      };
    } else if (!limited.empty()) {
      // Capacity is read once at open, while Used is measured at each write: with capacity 5000
      // and files inside holding 4800, the next write may put 200 bytes.
      const int64_t capacity = capacity_[limited];
      room = [this, limited, capacity] {
        int64_t left = capacity - Used(limited);
        return left < 0 ? 0 : left;
      };
    }
    // Writes are counted only when FailNthWrite is set, so Writes() stays 0 otherwise.
    if (failNthWrite_ > 0) {
      countWrite = [this, path] {
        std::lock_guard<std::mutex> lock(counting_);
        if (++writes_ == failNthWrite_) throw EFileError(kCannotWrite, path, ENOSPC);
      };
    }
  }
  auto readError = readError_.find(path);
  // Read faults apply only to streams not opened for writing; 0 means none.
  const int block = !writing && readError != readError_.end() ? readError->second : 0;
  // With nothing to inject, the real stream is returned as it is.
  if (!room && !countWrite && block == 0) return inner;
  return std::make_unique<TFaultStream>(std::move(inner), path, std::move(room), block,
                                        std::move(countWrite));
}

std::unique_ptr<TStream64> TFaultEnv::Open(const std::string& path, TOpenMode mode) {
  // Counting comes before the real open, so an injected failure leaves no file behind.
  CountOpen(path);
  std::unique_ptr<TStream64> stream = Target()->Open(path, mode);
  if (mode == TOpenMode::Read && touchOnRead_.count(path) != 0) {
    std::lock_guard<std::mutex> lock(counting_);
    // Access time is left alone; the modification time becomes now plus a rising count (now+1,
    // then now+2), so two reads within the same second still move it forward.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + ++touches_, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  // Any mode other than Read is treated as writing.
  return Wrap(std::move(stream), path, path, mode != TOpenMode::Read);
}

std::unique_ptr<TStream64> TFaultEnv::CreateTempFor(const std::string& target,
                                                    std::string& tempPath) {
  // Counted and failed under the target, so FailOpen on the target also stops its temporary file.
  CountOpen(target);
  std::unique_ptr<TStream64> inner = Target()->CreateTempFor(target, tempPath);
  return Wrap(std::move(inner), tempPath, target, true);
}

std::unique_ptr<TStream64> TFaultEnv::CreateWithPermissions(const std::string& path,
                                                            uint32_t permissions) {
  CountOpen(path);
  return Wrap(Target()->CreateWithPermissions(path, permissions), path, path, true);
}

std::unique_ptr<TStream64> TFaultEnv::CreateTempWithPermissions(const std::string& target,
                                                                uint32_t permissions,
                                                                std::string& tempPath) {
  CountOpen(target);
  std::unique_ptr<TStream64> inner =
      Target()->CreateTempWithPermissions(target, permissions, tempPath);
  return Wrap(std::move(inner), tempPath, target, true);
}

// A listed path reports failure without touching the real entry.
bool TFaultEnv::DeleteEntry(const std::string& path) {
  if (failDelete_.count(path) != 0) return false;
  return Target()->DeleteEntry(path);
}

int64_t TFaultEnv::FreeSpace(const std::string& path) {
  const std::string stripped = Strip(path);
  const std::string fixed = Longest(free_, stripped, MapKey);
  const std::string limited = CapacityFolder(stripped);
  // A fixed free-space folder at least as deep as the capacity folder wins; with free space set on
  // "/m" and capacity on "/m/sub", a path in "/m/sub" gets the capacity figure, clamped at 0.
  if (!fixed.empty() && fixed.size() >= limited.size()) return free_[fixed];
  if (!limited.empty()) {
    int64_t left = capacity_[limited] - Used(limited);
    return left < 0 ? 0 : left;
  }
  return Target()->FreeSpace(path);
}

// A path inside any folder marked removable reports true; otherwise the real answer is used.
bool TFaultEnv::IsRemovable(const std::string& path) {
  for (const std::string& folder : removable_) {
    if (Under(folder, Strip(path))) return true;
  }
  return Target()->IsRemovable(path);
}

}  // namespace kardomel::testing
