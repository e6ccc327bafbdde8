// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/join_naming.h"

#include <gtest/gtest.h>

#include "engine/join_prepare.h"
#include "fakes/scripted_interaction.h"
#include "fakes/temp_folder.h"

namespace kardomel {
namespace {

// Our sets keep the extension in the descriptor file; other tools append
// the number to the whole name.
TEST(JoinNaming, TheNameBeforeTheNumberIsTheFileOfAnotherToolsSet) {
  // The other tool's name is the selected name without its number, but only if what remains still
  // has an extension. "Urlaub.001", ".hidden.001" and "name..001" therefore give "". RebuiltName
  // adds the descriptor's extension unless the stem already ends in it, ignoring letter case:
  // "film.7z" with "7Z" stays "film.7z".
  static const struct {
    const char* selected;
    const char* extension;
    const char* other;    // RebuiltNameOfOtherSet
    const char* rebuilt;  // RebuiltName
  } kCases[] = {
      {"film.7z.001", "", "film.7z", "film.7z"},
      {"film.7z.001", "7Z", "film.7z", "film.7z"},  // not film.7z.7z
      {"film.7z.001", "zip", "film.7z", "film.7z.zip"},
      {"Urlaub.001", "avi", "", "Urlaub.avi"},
      {"Urlaub.KDM", "", "", "Urlaub"},
      {"archiv.tar.003", "gz", "archiv.tar", "archiv.tar.gz"},
      {".hidden.001", "", "", ".hidden"},
      {"name..001", "", "", "name."},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RebuiltNameOfOtherSet(c.selected), c.other) << c.selected;
    EXPECT_EQ(RebuiltName(c.selected, c.extension), c.rebuilt) << c.selected << " " << c.extension;
  }
}

// Every part file holds a single "x". film.7z is another tool's set, hj.mkv has a .crc file that
// names the whole file, and own is our set with no descriptor.
TEST(JoinNaming, TheWindowLearnsTheNameBeforeTheJoin) {
  testing::TTempFolder tmp;
  testing::TScriptedInteraction ui;
  for (const char* part : {"film.7z.001", "film.7z.002", "own.001", "own.002", "hj.mkv.001"})
    testing::WriteFile(tmp / part, "x");
  testing::WriteFile(tmp / "hj.mkv.crc", "filename=hj.mkv\r\nsize=1\r\ncrc32=00000000\r\n");
  // Selecting part 002 still gives the name of the whole set.
  EXPECT_EQ(
      JoinedFileName(*TEnv::Default(), PrepareJoin(*TEnv::Default(), ui, tmp / "film.7z.002", "")),
      "film.7z");
  EXPECT_EQ(
      JoinedFileName(*TEnv::Default(), PrepareJoin(*TEnv::Default(), ui, tmp / "hj.mkv.001", "")),
      "hj.mkv");
  // Without a descriptor and without an extension passed in, our own set yields no name. With
  // "iso" passed in, the extension is added to the stem.
  EXPECT_EQ(
      JoinedFileName(*TEnv::Default(), PrepareJoin(*TEnv::Default(), ui, tmp / "own.001", "")), "");
  EXPECT_EQ(
      JoinedFileName(*TEnv::Default(), PrepareJoin(*TEnv::Default(), ui, tmp / "own.001", "iso")),
      "own.iso");
  // Only our own set without descriptor asks for the extension.
  ASSERT_EQ(ui.Records().size(), 2u);
  // The first record is the question about the unknown extension.
  EXPECT_EQ(ui.Records()[0].Instruction, "Dateiendung unbekannt.");
}

}  // namespace
}  // namespace kardomel
