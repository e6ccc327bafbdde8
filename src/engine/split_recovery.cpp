// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/split_recovery.h"

#include <algorithm>

#include "engine/recovery/recovery_creator.h"
#include "kardomel/version.h"
#include "support/part_number.h"
#include "support/path_names.h"

namespace kardomel {

// Adapts the digest interface so the copy's bytes for one part go straight to the creator under
// that part's index.
class TSplitRecovery::TPartFeed : public TDigest {
 public:
  TPartFeed(TRecoveryCreator& creator, size_t file) : creator_(creator), file_(file) {}
  void Update(const void* data, size_t size) override { creator_.Feed(file_, data, size); }

 private:
  TRecoveryCreator& creator_;
  size_t file_;
};

TSplitRecovery::TSplitRecovery(TStream64& source, const std::string& sourceName, int64_t size,
                               int64_t partSize, int percent) {
  std::vector<TRecoverySource> parts;
  std::vector<uint64_t> lengths;
  std::string head;
  // Makes one entry per part. With size 10 and partSize 4, at takes 0, 4 and 8, k runs 1 to 3 and
  // the lengths are 4, 4 and 2. A size of zero gives no parts.
  for (int64_t at = 0, k = 1; at < size; at += partSize, ++k) {
    TRecoverySource part;
    part.Name = ChangeFileExt(sourceName, "." + FormatPartNumber(static_cast<int32_t>(k)));
    part.Length = static_cast<uint64_t>(std::min(partSize, size - at));
    // Reads only the part's first kPar2HeadBytes here, or fewer for a shorter part.
    head.resize(static_cast<size_t>(std::min<uint64_t>(part.Length, kPar2HeadBytes)));
    source.SetPosition(at);
    source.ReadBuffer(head.data(), static_cast<uint32_t>(head.size()));
    part.Hash16k = Md5Of(head);
    lengths.push_back(part.Length);
    parts.push_back(part);
  }
  // Rewinds so that the copy that follows reads the source from its start.
  source.SetPosition(0);
  const uint64_t slice =
      ChooseSliceSize(static_cast<uint64_t>(partSize), static_cast<uint64_t>(size));
  // The number of recovery slices follows from the data's slice count and the percentage.
  creator_ = std::make_unique<TRecoveryCreator>(
      parts, slice, RecoverySliceCount(CountSlices(lengths, slice), percent));
  // Feed i carries index i, which PartDigest reaches as k - 1.
  for (size_t i = 0; i < parts.size(); ++i)
    feeds_.push_back(std::make_unique<TPartFeed>(*creator_, i));
}

TSplitRecovery::~TSplitRecovery() = default;

// at() throws std::out_of_range for any k outside 1 to the part count.
TDigest& TSplitRecovery::PartDigest(int32_t k) { return *feeds_.at(static_cast<size_t>(k - 1)); }

std::vector<std::string> TSplitRecovery::Write(TEnv& env, const std::string& basePath,
                                               const std::vector<std::string>& partPaths) {
  return creator_->Write(env, ChangeFileExt(basePath, ".par2"), partPaths,
                         std::string("Kardomel ") + kProgramVersion);
}

}  // namespace kardomel
