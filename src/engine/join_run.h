// SPDX-License-Identifier: GPL-3.0-or-later
// The run of one join, shared by the join into a file (join.cpp) and the
// join into a stream (join_stream.cpp). Private to the engine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/join.h"
#include "engine/join_digests.h"
#include "engine/join_members.h"
#include "engine/join_naming.h"
#include "engine/media.h"
#include "engine/set_check.h"

namespace kardomel {

// How copying the parts ended: Done with the bytes copied, Cancelled by the
// user, or Refused (with the warning to show, when one is still due).
struct TCopyEnd {
  TOutcome Outcome = TOutcome::Done;
  std::optional<TSetFault> Fault;
  int64_t Copied = 0;
};

class TJoinRun {
 public:
  // RepairNote: what the closing message says about parts rebuilt before.
  TJoinRun(const TJoinInput& input, TEnv& env, TInteraction& ui, const std::string& repairNote)
      : in_(input), env_(env), ui_(ui), repairNote_(repairNote), progressObserver_(ui, progress_) {}

  TJoinResult Run();

 private:
  std::string PartPathOf(int64_t p) const { return JoinPartPath(set_, p); }
  // The name of the rebuilt file: the one given, else the selected name
  // with the extension, or without any for a file that had none.
  std::string DestName() const {
    return in_.OutputName.empty() ? RebuiltName(in_.SelectedName, extension_) : in_.OutputName;
  }
  // Reads what the files beside the parts say about the set: the count, the
  // size, the extension a .crc gives, the checksums.
  void LoadShape();
  void Warn(const TSetFault& fault) const {
    ui_.ShowMessageDialog(fault.Instruction, fault.Content, TMsgKind::Warning, mbOK);
  }
  // Whether the set visibly ends with its last part: one shorter than the
  // others cannot be followed by more.
  bool LastPartEndsTheSet() const;
  bool IsMemberOfSet(const std::string& path) const {
    return kardomel::IsMemberOfSet(env_, set_, path);
  }
  // A folder, or a link to one, at Path: no file may replace it.
  bool IsFolderAt(const std::string& path) const {
    return env_.IsFolder(path) || env_.IsFolder(path + "/.");
  }
  // The first of the parts present from part 1 on that is no regular file;
  // empty when there is none.
  std::string PartThatIsNoFile() const;
  // Asks before an existing file at Path is replaced. False when the user
  // keeps it; Replace tells whether there is a file to replace.
  bool MayWriteTo(const std::string& path, bool& replace) const;
  TCopyEnd CopyParts(TStream64& dest);
  // The warnings for a join that cannot begin, with the field to correct;
  // nullopt when it may, with Dest the path of the file to rebuild.
  std::optional<TField> RefuseBeforeJoin(std::string& dest);
  // Whether the extension can only ever extend the selected name.
  bool ExtensionUsable() const;
  // Makes sure there is room for the file at Dest, where the user may
  // choose another folder; false when the user gives up.
  bool EnsureSpace(std::string& dest, bool& replace);
  // Rebuilds the file under a temporary name beside Dest and gives it
  // Dest's name once it is complete and checked.
  TCopyEnd WriteJoined(const std::string& dest, bool replace);
  // Removes the unfinished file.
  void Discard();
  // Deletes the set when asked to and the file at Dest proves it complete;
  // returns what the closing message adds, NotDeleted the members that stay.
  std::string DeleteIfProven(const std::string& dest, std::vector<std::string>& notDeleted);
  std::vector<std::string> MembersPresent() const {
    return kardomel::MembersPresent(env_, set_, DestName(), joinedSize_, writtenId_);
  }
  // Writes the rebuilt bytes into In.Output as they come, checking them on
  // the way; a fault found after bytes went out leaves Spoiled set.
  TJoinResult RunIntoStream();

  const TJoinInput& in_;
  TEnv& env_;
  TInteraction& ui_;
  std::string repairNote_;
  TProgress progress_;
  TPartProgress progressObserver_;
  std::string extension_;
  int64_t count_ = 0;
  TSetChecksums sums_;
  TJoinDigests digests_{sums_};
  TJoinedSet set_;
  TSetShape shape_;
  std::optional<TSetFault> shapeFault_;
  std::optional<TPartSizeCheck> sizeCheck_;
  int64_t lastPartSize_ = -1;
  TFileId writtenId_;       // the file this join wrote, once it is complete
  int64_t joinedSize_ = 0;  // its size, once it is complete
  // The file being rebuilt under its temporary name, until it takes the
  // destination's name.
  std::unique_ptr<TStream64> out_;
  std::string tempPath_;
};

}  // namespace kardomel
