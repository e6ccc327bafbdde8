// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/deflate_pool.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "delivery/archive/file_entry_source.h"

namespace kardomel {

// One file's work, shared through shared_ptr by the queue, a worker and its libzip source. Done
// and Released change only under the pool's mutex. Data, Size, Crc and Error are written by the
// worker before Done is set, and the source reads them only after Await has seen Done.
struct TDeflatePool::TJob {
  std::string Path;
  time_t ModTime = 0;
  TFileStamp Stamp;       // the file when collected
  uint64_t Expected = 0;  // bytes to deflate: the file's size when collected
  bool Done = false;
  // Set by the first Release, so that held_ drops once per job even though both CLOSE and FREE
  // call Release.
  bool Released = false;
  int Error = 0;      // nonzero when the file could not be read whole
  std::string Data;   // the raw deflate stream
  uint64_t Size = 0;  // bytes deflated
  uint32_t Crc = 0;
};

// The libzip source of one pooled file.
struct TPooledSource {
  TDeflatePool* Pool;
  std::shared_ptr<TDeflatePool::TJob> Job;
  // Offset in Data of the next byte READ hands to libzip; OPEN sets it back to zero.
  size_t Position = 0;
  zip_error_t Error;

  int64_t Fail(int zipError, int systemError) {
    zip_error_set(&Error, zipError, systemError);
    return -1;
  }

  int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ReadOnceSourceCommands();
      case ZIP_SOURCE_STAT: {
        // Blocks libzip's thread until a worker has deflated this file, because the sizes and CRC
        // are known only then.
        Pool->Await(*Job);
        if (Job->Error != 0) return Fail(ZIP_ER_READ, Job->Error);
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &Error);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                      ZIP_STAT_MTIME;
        stat->size = Job->Size;
        stat->comp_size = Job->Data.size();
        stat->crc = Job->Crc;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->mtime = Job->ModTime;
        return sizeof *stat;
      }
      case ZIP_SOURCE_OPEN:
        Pool->Await(*Job);
        // After Release the data is gone, so a second OPEN fails; Error may then be 0, giving
        // ZIP_ER_READ with no system error.
        if (Job->Error != 0 || Job->Released) return Fail(ZIP_ER_READ, Job->Error);
        Position = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        // Hands out what is left, up to Length; at the end it returns 0. Example: with 300000
        // bytes and requests of 262144, the reads return 262144, then 37856, then 0.
        size_t n = std::min<size_t>(length, Job->Data.size() - Position);
        std::memcpy(data, Job->Data.data() + Position, n);
        Position += n;
        return static_cast<int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE:
        // Written once; the memory goes back for the files still to come.
        Pool->Release(*Job);
        return 0;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&Error, data, length);
      case ZIP_SOURCE_FREE:
        // A source freed without being closed releases its job here; Release ignores the second
        // call after CLOSE.
        Pool->Release(*Job);
        zip_error_fini(&Error);
        delete this;
        return 0;
      default:
        return Fail(ZIP_ER_OPNOTSUPP, 0);
    }
  }
};

namespace {

// State is the TPooledSource made by NewSource; it deletes itself at ZIP_SOURCE_FREE.
zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  return static_cast<TPooledSource*>(state)->Handle(data, length, command);
}

}  // namespace

TDeflatePool::TDeflatePool(TEnv& env, int level, TPackFault& fault)
    : env_(env), level_(level), fault_(fault) {
  // hardware_concurrency may report 0, hence at least one thread. With 4 threads, window_ is 8: at
  // most 8 jobs are started and not yet released at once.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  window_ = 2 * threads;
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

// stopping_ is set under the lock before the notify, so no waiting worker misses it. Workers then
// return with jobs still queued, after finishing any job they are deflating.
TDeflatePool::~TDeflatePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& worker : workers_) worker.join();
}

zip_source_t* TDeflatePool::NewSource(const std::string& path, const TFileStamp& stamp,
                                      time_t modTime, zip_error_t* error) {
  auto job = std::make_shared<TJob>();
  job->Path = path;
  job->ModTime = modTime;
  job->Stamp = stamp;
  job->Expected = static_cast<uint64_t>(stamp.Size);
  // The source and the queue each hold the job, so it lives until the worker is done and the
  // source is freed.
  auto* state = new TPooledSource{this, job, 0, {}};
  zip_error_init(&state->Error);
  zip_source_t* source = zip_source_function_create(Callback, state, error);
  // Queued only once the source exists, so no worker deflates a file that no source will hand on.
  if (source == nullptr) {
    zip_error_fini(&state->Error);
    delete state;
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Jobs start in call order, because workers always take from the front.
    queue_.push_back(job);
  }
  changed_.notify_all();
  return source;
}

void TDeflatePool::Work() {
  for (;;) {
    std::shared_ptr<TJob> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A worker waits while window_ jobs are started and unreleased, which bounds the deflated
      // data held in memory. Stopping takes precedence over queued work.
      changed_.wait(lock, [this] { return stopping_ || (!queue_.empty() && held_ < window_); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
      // The job is popped and counted under the same lock as the window check, so two workers
      // cannot both take the last slot.
      ++held_;
    }
    Deflate(*job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex so that Await's predicate sees it; notify_all wakes the awaiting
      // source.
      job->Done = true;
    }
    changed_.notify_all();
  }
}

void TDeflatePool::Deflate(TJob& job) const {
  try {
    // An exception from Open or from a read becomes EIO and a noted fault. The stamp is compared
    // only after a clean read, so a file written during the read fails.
    const std::unique_ptr<TStream64> file = env_.Open(job.Path, TOpenMode::Read);
    DeflateStream(job, *file);
    if (job.Error == 0 && !FileUnchanged(env_, job.Path, job.Stamp)) {
      fault_.Note(ChangedFileFault(job.Path));
      job.Error = EIO;
    }
  } catch (const std::exception& error) {
    fault_.Note(UnreadableFileFault(job.Path, ReasonOf(error)));
    job.Error = EIO;
  }
  // Swapping with an empty string frees the buffer, not just its contents.
  if (job.Error != 0) std::string().swap(job.Data);
}

void TDeflatePool::DeflateStream(TJob& job, TStream64& file) const {
  // Ended also when a read raises.
  struct TDeflater {
    z_stream Stream{};
    ~TDeflater() { deflateEnd(&Stream); }
  } deflater;
  z_stream& stream = deflater.Stream;
  // Negative window bits give a raw deflate stream with no zlib header or trailer; memLevel 8 is
  // zlib's default.
  deflateInit2(&stream, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> input(1 << 18);
  uLong crc = crc32(0, Z_NULL, 0);
  int flush = Z_NO_FLUSH;
  do {
    // Exactly the collected size: bytes a growing file gained are not
    // packed, and a file that ends before fails rather than be cut short.
    const uint64_t left = job.Expected - job.Size;
    // Reads up to 262144 bytes. For Expected 600000 the reads are 262144, 262144 and 75712; after
    // the third, Size equals Expected and flush becomes Z_FINISH. For Expected 0, want is 0 and
    // one pass emits an empty finished stream.
    const uint32_t want =
        left < input.size() ? static_cast<uint32_t>(left) : static_cast<uint32_t>(input.size());
    const uint32_t got = want == 0 ? 0 : file.Read(input.data(), want);
    // A read returning fewer bytes than asked is not an error; only 0 before Expected is reached
    // means the file ended early.
    if (got == 0 && job.Size < job.Expected) {
      fault_.Note(ShortenedFileFault(job.Path));
      job.Error = EIO;
      break;
    }
    // The CRC is taken over the uncompressed bytes.
    crc = crc32(crc, input.data(), got);
    job.Size += got;
    flush = job.Size == job.Expected ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = input.data();
    stream.avail_in = got;
    do {
      size_t used = job.Data.size();
      // Each pass grows Data by 256 KiB and trims off what deflate left unused. A full buffer
      // (avail_out 0) means deflate may have more to emit, so the loop runs again.
      job.Data.resize(used + (1 << 18));
      stream.next_out = reinterpret_cast<Bytef*>(job.Data.data() + used);
      stream.avail_out = 1 << 18;
      deflate(&stream, flush);
      job.Data.resize(used + (1 << 18) - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  job.Crc = static_cast<uint32_t>(crc);
}

void TDeflatePool::Await(TJob& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  // With sources read in queue order, the jobs before this one have been released, which leaves
  // room in the window for this one to start.
  changed_.wait(lock, [&job] { return job.Done; });
}

void TDeflatePool::Release(TJob& job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A job never started (the archive was discarded first) holds nothing.
    if (job.Released || !job.Done) return;
    job.Released = true;
    std::string().swap(job.Data);
    // Freeing Data and decrementing held_ open a slot; the notify wakes a worker waiting on the
    // window.
    --held_;
  }
  changed_.notify_all();
}

}  // namespace kardomel
