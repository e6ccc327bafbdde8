// SPDX-License-Identifier: GPL-3.0-or-later
// The entries' texts: the Exec value for awkward program paths, the
// mimeapps.list edits, the desktop-file validator on what is written, and
// the file managers' script run for real.
#include "delivery/desktop/desktop_texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "delivery/desktop/mimeapps_list.h"
#include "fakes/temp_folder.h"

namespace kardomel::testing {
namespace {

// A plain path stays bare. A space, quote, dollar, backslash or apostrophe makes the path
// double-quoted. Inside those quotes, a quote, dollar or backslash gets a backslash, and that
// backslash is doubled again by the entry's string escaping. For example, a"b is written as
// "a\\"b" and a\b as "a\\\\b". A percent sign is doubled to %% and does not cause quoting.
TEST(DesktopExec, ReservedCharactersAreQuotedAndEscaped) {
  const struct {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/bin/kardomel", "/usr/bin/kardomel"},
      {"/opt/Kardomel 9/kardomel", "\"/opt/Kardomel 9/kardomel\""},
      {"/opt/a\"b/kardomel", "\"/opt/a\\\\\"b/kardomel\""},
      {"/opt/$HOME/kardomel", "\"/opt/\\\\$HOME/kardomel\""},
      {"/opt/a\\b/kardomel", "\"/opt/a\\\\\\\\b/kardomel\""},
      {"/opt/100%/kardomel", "/opt/100%%/kardomel"},
      {"/opt/it's/kardomel", "\"/opt/it's/kardomel\""},
  };
  // Streaming the path makes a failing row name its own case.
  for (const auto& c : cases) EXPECT_EQ(DesktopExecProgram(c.path), c.exec) << c.path;
}

// Each row gives the list before and after one call. Only the kardomel type's line under [Default
// Applications] may change; other sections and other types pass through untouched.
TEST(MimeappsList, OnlyOurLineChanges) {
  // This is the exact line "on" writes, with no spaces around the equals sign.
  const std::string ours = "application/x-kardomel-kdm=" + std::string(kDesktopId) + ";";
  const struct {
    const char* name;
    bool on;
    std::string before, after;
  } cases[] = {
      {"empty file", true, "", "[Default Applications]\n" + ours + "\n"},
      {"section missing", true, "[Added Associations]\nimage/png=eog.desktop;\n",
       "[Added Associations]\nimage/png=eog.desktop;\n\n[Default Applications]\n" + ours + "\n"},
      {"another default replaced in its place", true,
       "[Default Applications]\napplication/x-kardomel-kdm=other.desktop;\ntext/plain=a.desktop;\n"
       "application/x-kardomel-kdm=third.desktop;\n",
       "[Default Applications]\n" + ours + "\ntext/plain=a.desktop;\n"},
      {"same line in another section kept", true, "[Added Associations]\n" + ours + "\n",
       "[Added Associations]\n" + ours + "\n\n[Default Applications]\n" + ours + "\n"},
      {"off removes our line", false,
       "[Default Applications]\n" + ours + "\ntext/plain=a.desktop;\n",
       "[Default Applications]\ntext/plain=a.desktop;\n"},
      {"off keeps another program's default", false,
       "[Default Applications]\napplication/x-kardomel-kdm=other.desktop;\n",
       "[Default Applications]\napplication/x-kardomel-kdm=other.desktop;\n"},
      {"off takes us out of a list", false,
       "[Default Applications]\napplication/x-kardomel-kdm = " + std::string(kDesktopId) +
           ";other.desktop;\n",
       "[Default Applications]\napplication/x-kardomel-kdm=other.desktop;\n"},
      {"off without a section", false, "# mine\n", "# mine\n"},
  };
  for (const auto& c : cases) {
    // "On" inserts or replaces our line, and "off" removes only our desktop id. In the list case,
    // "a = ours;other.desktop;" becomes "a=other.desktop;", so spaces around the equals sign are
    // accepted on reading and dropped on writing. When the type appears twice, the first line
    // takes ours and the later duplicate is dropped.
    const std::string after = c.on ? WithDefaultApplication(c.before, kKdmMimeType, kDesktopId)
                                   : WithoutDefaultApplication(c.before, kKdmMimeType, kDesktopId);
    EXPECT_EQ(after, c.after) << c.name;
    // Adding to a list that already holds our line must return it unchanged, so a repeated "on"
    // writes the same bytes.
    if (c.on) {
      EXPECT_EQ(WithDefaultApplication(after, kKdmMimeType, kDesktopId), after)
          << c.name << ": a second run changes nothing";
    }
  }
}

// The validator is optional, so the test skips rather than fails on machines without it.
TEST(DesktopEntries, PassTheValidator) {
  if (Shell("command -v desktop-file-validate >/dev/null") != 0)
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) not installed";
  TTempFolder tmp;
  // The second path combines a space, an apostrophe and a dollar sign, so every quoting rule is
  // used in a file the validator reads.
  for (const std::string program : {"/usr/bin/kardomel", "/opt/Kardomel 9/it's $x/kardomel"}) {
    WriteFile(tmp / "kardomel.desktop", DesktopEntry(program));
    WriteFile(tmp / "sendto.desktop", ThunarSendTo(program));
    for (const char* name : {"kardomel.desktop", "sendto.desktop"}) {
      EXPECT_EQ(Shell("desktop-file-validate " + Quote(tmp / name)), 0) << name << " " << program;
    }
    // The leading and trailing newlines make the match a whole line, not part of a longer value.
    EXPECT_NE(DesktopEntry(program).find("\nMimeType=application/x-kardomel-kdm;\n"),
              std::string::npos);
    EXPECT_NE(DesktopEntry(program).find("\nIcon=kardomel\n"), std::string::npos);
  }
  // An entry is shown only while its program is there.
  const std::string program = "/opt/a\\b/kardomel";
  // TryExec carries the path as a desktop-file string, so the backslash is doubled but the path is
  // not quoted. This holds for the three desktop-format texts.
  for (const std::string& entry :
       {DesktopEntry(program), ThunarSendTo(program), DolphinServiceMenu(program)})
    EXPECT_NE(entry.find("\nTryExec=/opt/a\\\\b/kardomel\n"), std::string::npos) << entry;
  // Nemo's Dependencies value carries the path as it stands, with a single backslash.
  EXPECT_NE(NemoAction(program).find("\nDependencies=/opt/a\\b/kardomel;\n"), std::string::npos);
}

TEST(FileManagerScript, HandsTheChosenFileToTheProgram) {
  TTempFolder tmp;
  // A program path that needs quoting, standing in for kardomel.
  const std::string folder = tmp / "it's here";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string program = folder + "/kardomel";
  // printf '%s|' writes each argument followed by a bar, so one argument "x" gives "x|" and two
  // give "x|y|".
  WriteFile(program, "#!/bin/sh\nprintf '%s|' \"$@\" > " + Quote(tmp / "args") + "\n");
  ::chmod(program.c_str(), 0755);
  const std::string script = tmp / "Kardomel";
  WriteFile(script, FileManagerScript(program));
  ::chmod(script.c_str(), 0755);

  // The script gets two paths but only the first reaches the program. The space inside it survives
  // as part of the same argument.
  ASSERT_EQ(Shell(Quote(script) + " '/home/u/My Files/a b.kdm' '/home/u/second'"), 0);
  EXPECT_EQ(ReadFile(tmp / "args"), "/home/u/My Files/a b.kdm|");
}

// Dolphin and Nemo quote the same path differently. Dolphin's Exec uses desktop-file double quotes
// with %f. Nemo's Exec uses shell single quotes, where the apostrophe becomes '\'' inside them,
// together with %F.
TEST(SendToEntries, OfferTheProgramForAnyFile) {
  const std::string program = "/opt/it's/kardomel";
  const std::string dolphin = DolphinServiceMenu(program);
  EXPECT_NE(dolphin.find("\nMimeType=all/allfiles;\n"), std::string::npos);
  EXPECT_NE(dolphin.find("\nExec=\"/opt/it's/kardomel\" %f\n"), std::string::npos) << dolphin;
  const std::string nemo = NemoAction(program);
  EXPECT_NE(nemo.find("\nExec='/opt/it'\\''s/kardomel' %F\n"), std::string::npos) << nemo;
  // Nemo is set to double-quote the file paths it substitutes, and Selection=s limits the action
  // to a single selected file.
  EXPECT_NE(nemo.find("\nQuote=double\n"), std::string::npos);
  EXPECT_NE(nemo.find("\nSelection=s\n"), std::string::npos);
}

}  // namespace
}  // namespace kardomel::testing
