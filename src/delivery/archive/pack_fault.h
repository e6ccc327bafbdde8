// SPDX-License-Identifier: GPL-3.0-or-later
// The first failure of a libzip source, kept for the message: libzip only
// reports that some source failed, and the user has to hear which file and
// why. Sources note it from libzip's calls and from the deflating threads.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "delivery/archive/archive_job.h"
#include "engine/env.h"

namespace kardomel {

class TPackFault {
 public:
  // Keeps Fault unless one was noted before.
  void Note(const EArchiveFault& fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!first_) first_ = fault;
  }
  // Throws the first fault noted; returns when there is none.
  void ThrowIfNoted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (first_) throw *first_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<EArchiveFault> first_;
};

// The fault for a file that cannot be read now, or that ended before the
// size it had when it was collected (a shorter entry would test clean).
inline EArchiveFault UnreadableFileFault(const std::string& path, const std::string& reason) {
  return EArchiveFault("Die Datei kann nicht gelesen werden:\r" + path + "\r" + reason, path);
}
inline EArchiveFault ChangedFileFault(const std::string& path) {
  return EArchiveFault(
      "Die Datei hat sich während des Packens geändert und wird nicht als Zwischenstand "
      "gepackt:\r" +
          path + "\rBitte starten Sie den Vorgang erneut, wenn sie nicht mehr geändert wird.",
      path);
}
inline EArchiveFault ShortenedFileFault(const std::string& path) {
  return EArchiveFault(
      "Die Datei ist während des Packens kürzer geworden und wird nicht unvollständig "
      "gepackt:\r" +
          path,
      path);
}

}  // namespace kardomel

namespace kardomel {

// True when the file at Path still has the size and times of Stamp, once it
// has been read to its end: the bytes read are then one state of the file.
inline bool FileUnchanged(TEnv& env, const std::string& path, const TFileStamp& stamp) {
  TFileStamp now;
  return env.GetFileStamp(path, now) && now == stamp;
}

}  // namespace kardomel
