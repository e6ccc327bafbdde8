// SPDX-License-Identifier: GPL-3.0-or-later
// Join mode's "Ziel:" names the very file the join then writes, for every
// kind of set the window joins.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/gui/shell_view.h"
#include "engine/checksum.h"
#include "engine/checksum_files.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

constexpr int64_t kSize = 5000;
constexpr int64_t kPart = 3000;

// Writes Data as two parts NAME.001 and NAME.002 into Folder.
void WriteParts(const std::string& folder, const std::string& name, const std::string& data) {
  WriteFile(folder + name + ".001", data.substr(0, kPart));
  WriteFile(folder + name + ".002", data.substr(kPart));
}

std::string CrcFileOf(const std::string& fileName, const std::string& data) {
  TCrc32 crc;
  crc.Update(data.data(), data.size());
  return FormatCrcFile({fileName, static_cast<int64_t>(data.size()), crc.Value()});
}

class JoinTargetTest : public TWindowTest {};

TEST_F(JoinTargetTest, TheTargetShownIsTheFileTheJoinWrites) {
  static const struct {
    const char* kind;
    const char* set;      // the parts are SET.001 and SET.002
    const char* kdm;      // the descriptor file's text, "" for none
    const char* crcName;  // the name a NAME.crc beside the parts gives, "" for none
    const char* typed;    // the extension field, where it can be typed
    bool otherFolder;     // into the destination tree's folder
    const char* written;  // "" when the join writes nothing
  } kCases[] = {
      {"descriptor set", "Urlaub", "avi\r\n2\r\n5000\r\n", "", "", false, "Urlaub.avi"},
      {"descriptor set, chosen folder", "Urlaub", "avi\r\n2\r\n5000\r\n", "", "", true,
       "Urlaub.avi"},
      {"no descriptor, extension typed", "Urlaub", "", "", "avi", false, "Urlaub.avi"},
      {"no descriptor, extension still to type", "Urlaub", "", "", "", false, ""},
      {"another tool's NAME.EXT.001, extension typed", "film.7z", "", "", "7z", false, "film.7z"},
      {"another tool's set named in its .crc", "film", "", "film.mkv", "", false, "film.mkv"},
  };
  TTempFolder other;
  Open();
  int folder = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kind);
    const std::string source = temp_ / ("set" + std::to_string(++folder) + "/");
    ASSERT_EQ(Shell("mkdir " + Quote(source)), 0);
    const std::string data = PatternBytes(kSize, folder);
    const std::string set = c.set;
    WriteParts(source, set, data);
    if (*c.kdm != '\0') WriteFile(source + set + ".KDM", c.kdm);
    if (*c.crcName != '\0') WriteFile(source + set + ".crc", CrcFileOf(c.crcName, data));
    (c.otherFolder ? Probe().RadOtherDir() : Probe().RadSameDir())->click();
    Probe().TreeDst()->SetSelectedPathName(other.Path());
    Probe().CbxDstExt()->setEditText(QString());
    Probe().TreeSrc()->SetSelectedPathName(source);
    Select({(set + ".002").c_str()});
    if (Probe().CbxDstExt()->isEnabled()) Probe().CbxDstExt()->setEditText(c.typed);

    const std::string folderWritten = c.otherFolder ? other.Path() : source;
    const std::string target = Probe().LblStatus()->toolTip().toStdString();
    EXPECT_EQ(target, *c.written == '\0' ? "Ziel: Dateiendung fehlt"
                                         : "Ziel: " + folderWritten + c.written);
    Probe().ActGlue()->trigger();
    Settle();
    if (*c.written == '\0') {
      EXPECT_EQ(ListNames(source), (std::vector<std::string>{set + ".001", set + ".002"}));
      continue;
    }
    const TRecord* joined = ui_.Find("Teildateien zusammengesetzt.");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ("Ziel: " + joined->Content, target + " wurde zusammengesetzt.");
    EXPECT_EQ(ReadFile(folderWritten + c.written), data);
    ASSERT_EQ(std::remove((folderWritten + c.written).c_str()), 0);
  }
}

}  // namespace
}  // namespace kardomel::testing
