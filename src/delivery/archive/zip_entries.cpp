// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/archive/zip_entries.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "delivery/archive/archive_job.h"

namespace kardomel {
namespace {

// The path goes both into the message, after a '\r', and into the fault itself as its second
// argument.
[[noreturn]] void ThrowUnreadable(const std::string& path) {
  throw EArchiveFault("Die Datei kann nicht gelesen werden:\r" + path, path);
}

// Trailing slashes go, but a lone "/" is kept: "/data//" becomes "/data" and "/" stays "/", so
// AddFolder can still recognise the root.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string BareName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Leading slashes go: "/home/u/a.txt" becomes "home/u/a.txt", and a path made only of slashes
// gives an empty string.
std::string NameWithPath(const std::string& path) {
  size_t start = path.find_first_not_of('/');
  return start == std::string::npos ? std::string() : path.substr(start);
}

// Readability is tested by opening the file for reading; any EKardomel thrown by Open counts as
// unreadable and does not escape.
bool CanRead(TEnv& env, const std::string& path) {
  try {
    env.Open(path, TOpenMode::Read);
    return true;
  } catch (const EKardomel&) {
    return false;
  }
}

// A folder whose bits cannot be read is stored as its owner's alone.
constexpr uint32_t kPrivateFolder = 0700;

// Whole seconds of a time in nanoseconds, rounded down also before 1970.
time_t Seconds(int64_t nanos) {
  // Division truncates toward zero, so a negative remainder means one more second is taken off:
  // -1500000000 ns gives -1 with remainder -500000000, hence -2.
  int64_t seconds = nanos / 1000000000;
  if (nanos % 1000000000 < 0) --seconds;
  return static_cast<time_t>(seconds);
}

// Walks depth first, in the order of the items and of each folder's sorted children. entries_,
// skipped_, the name map and the visited set are shared by every Add of one collection.
class TCollector {
 public:
  TCollector(TEnv& env, bool storePaths) : env_(env), storePaths_(storePaths) {}

  void AddItem(const std::string& item) { Add(WithoutTrailingSlashes(item)); }

  // The entries and the skipped list are moved out, leaving them empty in the collector; the name
  // map and the visited set keep their contents.
  TZipSelection Take() { return {std::move(entries_), std::move(skipped_)}; }

 private:
  void AddFolder(const std::string& folder) {
    TFileId id;
    TFileStamp stamp;
    // The identity is needed for loop detection and the stamp for an empty folder's entry; if
    // either cannot be read, the walk stops with a fault.
    if (!env_.GetFileId(folder, id) || !env_.GetFileStamp(folder, stamp)) ThrowUnreadable(folder);
    // A link back up the tree would otherwise be walked without end.
    if (!visited_.insert({id.Device, id.Inode}).second) return;
    const size_t before = entries_.size();
    for (const std::string& name : SortedChildren(folder))
      Add(folder == "/" ? "/" + name : folder + "/" + name);
    // A folder entry is made only with StorePaths and only when the walk appended nothing. So a
    // folder holding only skipped pipes or sockets, or only children that are already present,
    // also gets an entry named with a trailing '/'.
    if (storePaths_ && entries_.size() == before) {
      TZipEntry entry;
      entry.SourcePath = folder;
      entry.Name = NameWithPath(folder) + "/";
      entry.IsFolder = true;
      entry.ModTime = Seconds(stamp.ModifiedNanos);
      if (!env_.GetPermissions(folder, entry.Permissions)) entry.Permissions = kPrivateFolder;
      Append(std::move(entry));
    }
  }

  void Add(const std::string& path) {
    // Folders recurse, files become entries, and every other kind goes to the skipped list with a
    // German reason.
    switch (env_.EntryKind(path)) {
      case TEntryKind::Folder:
        return AddFolder(path);
      case TEntryKind::File:
        return AddFile(path);
      case TEntryKind::None:
        // ThrowUnreadable never returns, so this case cannot fall through into Pipe.
        ThrowUnreadable(path);  // gone since it was listed or selected
      case TEntryKind::Pipe:
        return Skip(path, "benannte Pipe (FIFO)");
      case TEntryKind::Socket:
        return Skip(path, "Socket");
      case TEntryKind::Other:
        return Skip(path, "Gerätedatei");
      case TEntryKind::DanglingLink:
        return Skip(path, "Verknüpfung ohne Ziel");
      case TEntryKind::LinkLoop:
        return Skip(path, "Verknüpfung, die auf sich selbst zeigt");
    }
  }

  void Skip(const std::string& path, const std::string& reason) {
    skipped_.push_back({path, reason});
  }

  std::vector<std::string> SortedChildren(const std::string& folder) {
    std::vector<std::string> names;
    if (!env_.ReadFolder(folder, names)) ThrowUnreadable(folder);
    std::sort(names.begin(), names.end());
    return names;
  }

  void AddFile(const std::string& path) {
    TZipEntry entry;
    if (!env_.GetFileStamp(path, entry.Stamp) || !CanRead(env_, path)) ThrowUnreadable(path);
    entry.SourcePath = path;
    // Without StorePaths only the last component is kept, so "/a/x.txt" and "/b/x.txt" both become
    // "x.txt", and Append throws.
    entry.Name = storePaths_ ? NameWithPath(path) : BareName(path);
    entry.ModTime = Seconds(entry.Stamp.ModifiedNanos);
    // Size comes from the same stamp that is stored with the entry, so both describe one reading
    // of the file.
    entry.Size = entry.Stamp.Size;
    if (!env_.GetPermissions(path, entry.Permissions)) entry.Permissions = kPrivatePermissions;
    Append(std::move(entry));
  }

  void Append(TZipEntry entry) {
    // sourceOfName_ maps each archive name to the first source path that claimed it.
    auto [at, fresh] = sourceOfName_.emplace(entry.Name, entry.SourcePath);
    // Besides a file selected twice, this also catches a file named on its own and reached again
    // inside a selected folder with StorePaths: one path, so it is dropped.
    if (!fresh) {
      if (at->second == entry.SourcePath) return;  // the same file selected twice
      throw EArchiveFault(
          "Zwei Dateien haben im Archiv denselben Namen:\r" + at->second + "\r" + entry.SourcePath,
          entry.SourcePath);
    }
    entries_.push_back(std::move(entry));
  }

  TEnv& env_;
  bool storePaths_;
  std::vector<TZipEntry> entries_;
  std::vector<TSkippedEntry> skipped_;
  std::map<std::string, std::string> sourceOfName_;
  // Device and inode pairs of the folders walked so far.
  std::set<std::pair<uint64_t, uint64_t>> visited_;
};

}  // namespace

// Items are taken in the given order; the first fault ends the whole collection and nothing is
// returned.
TZipSelection CollectZipEntries(TEnv& env, const std::vector<std::string>& items, bool storePaths) {
  TCollector collector(env, storePaths);
  for (const std::string& item : items) collector.AddItem(item);
  return collector.Take();
}

// Each file's bits are ANDed into the start value, and folders are left out. From 0666, files with
// 0644 and 0755 give 0644.
uint32_t NarrowestPermissions(const std::vector<TZipEntry>& entries) {
  uint32_t permissions = kDefaultPermissions;
  for (const TZipEntry& entry : entries)
    if (!entry.IsFolder) permissions &= entry.Permissions;
  return permissions;
}

}  // namespace kardomel
