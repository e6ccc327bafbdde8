// SPDX-License-Identifier: GPL-3.0-or-later
// The split of a stream of unknown size: parts as the bytes come, the
// descriptor once the count is known, nothing left behind when it ends
// early, and a set that the join takes back.
#include "engine/stream_split.h"

#include <gtest/gtest.h>

#include <cstring>

#include "operation_helpers.h"

namespace kardomel::testing {
namespace {

// A pipe's view of Bytes: read once, never sought.
class TStringPipe : public TStream64 {
 public:
  // Hands out the bytes in order, one Read at a time. Seeking fails the test, so the splitter must
  // never seek its input.
  explicit TStringPipe(std::string bytes) : bytes_(std::move(bytes)) {}
  uint32_t Read(void* buffer, uint32_t count) override {
    // Read returns the bytes remaining when fewer than count are left, and 0 once all are read;
    // at_ never passes the end.
    const size_t n = std::min<size_t>(count, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<uint32_t>(n);
  }
  // The source pipe cannot be written to; Write always reports 0 bytes.
  uint32_t Write(const void*, uint32_t) override { return 0; }
  int64_t Seek(int64_t, uint16_t) override {
    ADD_FAILURE() << "a pipe was sought";
    return 0;
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

// A pipe's writing end: what went out, in order.
class TStringSink : public TStream64 {
 public:
  uint32_t Read(void*, uint32_t) override { return 0; }
  // Appends every byte it is given and reports all count bytes written.
  uint32_t Write(const void* buffer, uint32_t count) override {
    bytes.append(static_cast<const char*>(buffer), count);
    return count;
  }
  // Ignores the arguments and answers with the length written so far, i.e. the current end.
  int64_t Seek(int64_t, uint16_t) override { return static_cast<int64_t>(bytes.size()); }
  // Everything the join sent out, in order, compared against the source bytes.
  std::string bytes;
};

// The set is named after s.bin in the folder, although no such file exists. The input has no
// destination folder, so members go beside that name. Checksums are on, and a web address is set.
TSplitInput StreamInput(const TTempFolder& folder, int64_t partSize) {
  TSplitInput input;
  input.SourcePath = folder / "s.bin";
  input.PartSize = partSize;
  input.Members.Checksums = true;
  input.Members.WebAddress = "www.example.org";
  return input;
}

// Worked cases: 2500 in parts of 1000 gives 1000, 1000, 500. 2000 gives exactly two parts with no
// empty third. 600000 in parts of 262145 (256 KiB + 1) gives 262145, 262145 and 75710.
TEST(StreamSplit, CutsAsTheBytesComeAndWritesTheDescriptorLast) {
  const struct {
    const char* name;
    int64_t size, part;
    int32_t parts;
  } cases[] = {
      {"last part shorter", 2500, 1000, 3},
      {"exact multiple: no empty part", 2000, 1000, 2},
      {"beyond one buffer", 600000, 262145, 3},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    TScriptedInteraction ui;
    const std::string data = PatternBytes(c.size, 3);
    TStringPipe pipe(data);
    const TSplitResult result =
        RunStreamSplit(StreamInput(folder, c.part), pipe, *TEnv::Default(), ui);
    ASSERT_EQ(result.Outcome, TOutcome::Done) << c.name;
    EXPECT_EQ(result.PartsWritten, c.parts) << c.name;
    EXPECT_EQ(JoinedParts(folder / "s.bin", c.parts), data) << c.name;
    EXPECT_FALSE(FileExists(PartPath(folder / "s.bin", c.parts + 1))) << c.name;
    // The descriptor can only be written once the stream has ended and the count is known, and it
    // comes last in Files.
    EXPECT_EQ(ReadFile(folder / "s.KDM"),
              "bin\r\n" + std::to_string(c.parts) + "\r\n" + std::to_string(c.size) + "\r\n")
        << c.name;
    EXPECT_EQ(result.Files.back(), folder / "s.KDM") << c.name;

    // The join takes the set back, checking it against the checksums.
    ASSERT_EQ(std::remove((folder / "s.bin").c_str()), -1) << "no source was ever written";
    TJoinInput join = JoinInputFor(*TEnv::Default(), ui, folder / "s.001");
    join.DeleteParts = true;
    // With DeleteParts, the join checks against the checksums, rebuilds s.bin and removes every
    // member, leaving only s.bin.
    ASSERT_EQ(RunJoin(join, *TEnv::Default(), ui).Outcome, TOutcome::Done) << c.name;
    EXPECT_EQ(ReadFile(folder / "s.bin"), data) << c.name;
    EXPECT_EQ(ListNames(folder.Path()), std::vector<std::string>{"s.bin"}) << c.name;
  }
}

// The first split of 3500 bytes leaves four parts and the checksum files. The second, of 1500
// bytes without checksums, leaves only two parts, the descriptor and the script. The old parts 3
// and 4 and the old checksum files are gone. Two records means one closing message per split and
// no question to overwrite.
TEST(StreamSplit, AShorterSetReplacesAnEarlierOneWhole) {
  TTempFolder folder;
  TScriptedInteraction ui;
  TStringPipe longer(PatternBytes(3500, 1));
  ASSERT_EQ(RunStreamSplit(StreamInput(folder, 1000), longer, *TEnv::Default(), ui).Outcome,
            TOutcome::Done);
  TSplitInput plain = StreamInput(folder, 1000);
  plain.Members.Checksums = false;
  TStringPipe shorter(PatternBytes(1500, 2));
  ASSERT_EQ(RunStreamSplit(plain, shorter, *TEnv::Default(), ui).Outcome, TOutcome::Done);
  EXPECT_EQ(ListNames(folder.Path()),
            (std::vector<std::string>{"s.001", "s.002", "s.KDM", "s.bat"}));
  EXPECT_TRUE(ui.Records().size() == 2) << "two closing messages, no question";
}

// Each block ends the stream split early: an empty stream is refused, a stop after 1500 bytes
// cancels, and a set one part too large throws. In every case, parts already written are removed
// and the folder is left empty.
TEST(StreamSplit, EndingEarlyLeavesNothingSinceTheStreamCannotBeReadAgain) {
  {
    TTempFolder folder;
    TScriptedInteraction ui;
    TStringPipe empty("");
    EXPECT_EQ(RunStreamSplit(StreamInput(folder, 1000), empty, *TEnv::Default(), ui).Outcome,
              TOutcome::Refused);
    EXPECT_TRUE(ListNames(folder.Path()).empty());
  }
  {
    TTempFolder folder;
    TScriptedInteraction ui;
    ui.CancelAfter(1500);
    TStringPipe pipe(PatternBytes(5000));
    EXPECT_EQ(RunStreamSplit(StreamInput(folder, 1000), pipe, *TEnv::Default(), ui).Outcome,
              TOutcome::Cancelled);
    EXPECT_TRUE(ListNames(folder.Path()).empty());
  }
  {
    TTempFolder folder;
    TScriptedInteraction ui;
    // kMaxSetParts + 1 bytes in one-byte parts need one part more than a set may hold.
    TStringPipe tooMany(PatternBytes(kMaxSetParts + 1));
    EXPECT_THROW(RunStreamSplit(StreamInput(folder, 1), tooMany, *TEnv::Default(), ui), EKardomel);
    EXPECT_TRUE(ListNames(folder.Path()).empty());
  }
}

// Into a stream, bytes go out before the last check: a fault or a stop
// after them says that what the reader got must not be used.
TEST(JoinIntoStream, WritesInOrderAndSaysWhenWhatWentOutIsSpoiled) {
  // "complete" must hand over exactly the source bytes. A flipped bit in part 3 is found only
  // after earlier bytes have gone out, so the join is Refused with OutputSpoiled set. A stop after
  // 1500 bytes is Cancelled and also spoiled.
  const struct {
    const char* name;
    bool damage;
    int64_t cancelAfter;  // 0: never
    TOutcome outcome;
    bool spoiled;
  } cases[] = {
      {"complete", false, 0, TOutcome::Done, false},
      {"a part damaged", true, 0, TOutcome::Refused, true},
      {"stopped", false, 1500, TOutcome::Cancelled, true},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    TScriptedInteraction ui;
    const std::string data = PatternBytes(3500, 6);
    TStringPipe pipe(data);
    ASSERT_EQ(RunStreamSplit(StreamInput(folder, 1000), pipe, *TEnv::Default(), ui).Outcome,
              TOutcome::Done);
    if (c.damage) {
      std::string part = ReadFile(folder / "s.003");
      // Flips one bit, so the part keeps its size and only a checksum can show the damage.
      part[7] ^= 1;
      WriteFile(folder / "s.003", part);
    }
    if (c.cancelAfter > 0) ui.CancelAfter(c.cancelAfter);
    TStringSink sink;
    // The join starts from the descriptor. Output points it at the sink, so the result goes to the
    // stream and no s.bin is created.
    TJoinInput join = JoinInputFor(*TEnv::Default(), ui, folder / "s.KDM");
    join.Output = &sink;
    const TJoinResult result = RunJoin(join, *TEnv::Default(), ui);
    EXPECT_EQ(result.Outcome, c.outcome) << c.name;
    EXPECT_EQ(result.OutputSpoiled, c.spoiled) << c.name;
    if (!c.spoiled) {
      EXPECT_EQ(sink.bytes, data) << c.name;
    }
    EXPECT_FALSE(FileExists(folder / "s.bin")) << c.name << ": no file is written";
  }
}

}  // namespace
}  // namespace kardomel::testing
