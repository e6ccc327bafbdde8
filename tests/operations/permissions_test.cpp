// SPDX-License-Identifier: GPL-3.0-or-later
// The permission bits of everything the split and the join write: those of
// the file copied (the source, part 1 for the join) less the umask, from the
// moment a file is created, so that a private file gives private copies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes/file_mode.h"
#include "operation_helpers.h"

namespace kardomel::testing {
namespace {

std::string Octal(uint32_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

const struct {
  uint32_t source;
  mode_t umask;
} kCases[] = {
    {0600, 022},               // private stays private: no 0644 parts
    {0640, 022},               // group readable
    {0644, 077},               // a stricter umask still applies
    {0664, 002}, {0755, 022},  // an executable gives an executable back
    {0400, 022},               // read-only
};

TEST(Permissions, EveryFileTheSplitWritesHasTheSourcesBitsLessTheUmask) {
  for (const auto& c : kCases) {
    const std::string name = Octal(c.source) + " umask " + Octal(c.umask);
    TUmask mask(c.umask);
    TTempFolder src, dst;
    const std::string source = src / "film.avi";
    WriteFile(source, PatternBytes(700000));
    ASSERT_EQ(::chmod(source.c_str(), c.source), 0);
    // An earlier set's part under a wider mode is replaced, not kept.
    WriteFile(dst / "film.001", "old");
    ASSERT_EQ(::chmod((dst / "film.001").c_str(), 0666), 0);
    const uint32_t expected = c.source & ~static_cast<uint32_t>(c.umask);
    TFaultEnv env;
    TScriptedInteraction ui;
    // While a part is written it is no more open than at the end.
    uint32_t widest = 0;
    ui.OnProgress([&](const TProgress& progress) {
      if (progress.PartDone > 0) widest |= ModeOf(PartPath(dst / "film.avi", progress.Part));
    });
    TSplitInput input = SplitInputFor(source, 300000, dst.Path());
    input.Members.Descriptor = true;
    input.Members.Batch = true;
    input.Members.Checksums = true;
    input.Members.ShellScript = true;
    ASSERT_EQ(RunSplit(input, env, ui).Outcome, TOutcome::Done) << name;

    EXPECT_NE(widest, 0u) << name << ": no part was seen while it was written";
    EXPECT_EQ(widest & ~expected, 0u) << name << ": " << Octal(widest);
    const std::vector<std::string> files = ListNames(dst.Path());
    EXPECT_EQ(files, (std::vector<std::string>{"film.001", "film.002", "film.003", "film.KDM",
                                               "film.bat", "film.crc", "film.sh", "film.sha256"}))
        << name;
    for (const std::string& file : files)
      EXPECT_EQ(Octal(ModeOf(dst / file)), Octal(expected)) << name << " " << file;
    EXPECT_EQ(ModeOf(source), c.source) << name;
  }
}

TEST(Permissions, TheJoinedFileHasPartOnesBitsLessTheUmask) {
  for (const auto& c : kCases) {
    const std::string name = Octal(c.source) + " umask " + Octal(c.umask);
    TUmask mask(c.umask);
    TTempFolder set, out;
    const std::string data = PatternBytes(700000);
    const int32_t count = WriteSet(set / "film.x", data, 300000);
    WriteFile(set / "film.KDM", "avi\r\n" + std::to_string(count) + "\r\n700000\r\n");
    // Part 1 decides; the others and the file replaced do not.
    ASSERT_EQ(::chmod((set / "film.001").c_str(), c.source), 0);
    ASSERT_EQ(::chmod((set / "film.002").c_str(), 0666), 0);
    WriteFile(out / "film.avi", "old");
    ASSERT_EQ(::chmod((out / "film.avi").c_str(), 0666), 0);
    const uint32_t expected = c.source & ~static_cast<uint32_t>(c.umask);
    TFaultEnv env;
    TScriptedInteraction ui;
    // The temporary file is no more open while it is written.
    uint32_t widest = 0;
    ui.OnProgress([&](const TProgress&) {
      for (const std::string& file : ListNames(out.Path()))
        if (file[0] == '.') widest |= ModeOf(out / file);
    });
    ui.Answer(TCall::Overwrite, mrOverwrite);
    TJoinInput input = JoinInputFor(env, ui, set / "film.KDM");
    input.SameDir = false;
    input.DestFolder = out.Path();
    ASSERT_EQ(RunJoin(input, env, ui).Outcome, TOutcome::Done) << name;

    EXPECT_NE(widest, 0u) << name << ": the temporary file was not seen";
    EXPECT_EQ(widest & ~expected, 0u) << name << ": " << Octal(widest);
    EXPECT_EQ(ReadFile(out / "film.avi"), data) << name;
    EXPECT_EQ(Octal(ModeOf(out / "film.avi")), Octal(expected)) << name;
  }
}

}  // namespace
}  // namespace kardomel::testing
