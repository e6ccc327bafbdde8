// SPDX-License-Identifier: GPL-3.0-or-later
// The part size and count fields: presets, the megabyte tooltip, the two
// derivations, the count warning and the lists that learn entered values.
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "engine/size_text_cases.h"
#include "ui/contrast.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class SizeFieldsTest : public TWindowTest {
 protected:
  // Shows the window with a source of Size bytes selected (sparse, so that
  // large sizes cost nothing).
  void OpenWithSource(int64_t size) {
    ASSERT_EQ(Shell("truncate -s " + std::to_string(size) + " " + Quote(temp_ / "source.bin")), 0);
    Open();
    Select({"source.bin"});
    ASSERT_EQ(window_->SrcSize(), size);
  }
  QString Size() const { return Probe().CbxDstSize()->currentText(); }
  QString Count() const { return Probe().CbxDstCount()->currentText(); }
};

TEST_F(SizeFieldsTest, PresetBecomesBytesWithHintAndCount) {
  static const struct {
    int preset;
    int64_t source;
    const char* size;
    const char* hint;
    const char* count;
  } kCases[] = {
      {0, 10000000, "1456128", "ca. 1,4 MiB", "7"},
      {13, 10000000000, "5046584000", "ca. 4,7 GiB", "2"},
      {3, 5242880, "5242880", "ca. 5,0 MiB", "1"},  // exactly one part: no remainder
  };
  for (const auto& row : kCases) {
    window_ = std::make_unique<TFrmMain>(&env_);
    window_->SetResponder(&ui_);
    TTempFolder folder;
    ASSERT_EQ(Shell("truncate -s " + std::to_string(row.source) + " " + Quote(folder / "s")), 0);
    Open(folder.Path());
    Select({"s"});
    PickPreset(row.preset);
    EXPECT_EQ(Size(), row.size) << row.preset;
    EXPECT_EQ(Probe().CbxDstSize()->toolTip(), row.hint) << row.preset;
    EXPECT_EQ(Count(), row.count) << row.preset;
  }
}

TEST_F(SizeFieldsTest, CountGivesSize) {
  static const struct {
    int64_t source;
    const char* count;
    const char* size;
  } kCases[] = {
      {1000000, "4", "250001"},
      {10, "5", "3"},  // fewer than count² bytes: four parts of 3, not five
  };
  for (const auto& row : kCases) {
    window_ = std::make_unique<TFrmMain>(&env_);
    window_->SetResponder(&ui_);
    TTempFolder folder;
    WriteFile(folder / "s", std::string(static_cast<size_t>(row.source), 'x'));
    Open(folder.Path());
    Select({"s"});
    Probe().CbxDstCount()->setEditText(row.count);
    Probe().BtnRecalc()->click();
    EXPECT_EQ(Size(), row.size) << row.count;
  }
}

TEST_F(SizeFieldsTest, BadCountIsRefusedAndEmptied) {
  OpenWithSource(1000);
  for (const char* typed : {"0", "-3", "abc", ""}) {
    Probe().CbxDstCount()->setEditText(typed);
    Probe().BtnRecalc()->click();
    const TRecord* warning = ui_.Find("Fehlerhafte Eingabe.");
    ASSERT_NE(warning, nullptr) << typed;
    EXPECT_EQ(warning->Content, "Der Wert muss größer als 0 sein.") << typed;
    EXPECT_EQ(warning->Kind, TMsgKind::Warning) << typed;
    EXPECT_TRUE(Count().isEmpty()) << typed;
  }
}

TEST_F(SizeFieldsTest, TypedSizeWinsOverTheCountWhileItIsActive) {
  OpenWithSource(1000);
  TypeSize("300");
  Probe().CbxDstCount()->setEditText("9");
  Probe().BtnRecalc()->click();  // evaluates the active size field first: count 4
  EXPECT_EQ(Count(), "4");
  EXPECT_EQ(Size(), "251");
}

// The size field reads what the command line reads: every text of the shared
// table that the rule takes becomes its bytes, the others stay as typed.
TEST_F(SizeFieldsTest, TypedSizesFollowTheOneSizeRule) {
  OpenWithSource(int64_t{1} << 40);
  for (const TSizeTextCase& c : kSizeTextCases) {
    Probe().CbxDstSize()->setEditText(QString());
    TypeSize(c.Text);
    window_->CbxDstSizeExit();
    if (c.Bytes > 0)
      EXPECT_EQ(Size().toStdString(), std::to_string(c.Bytes)) << "'" << c.Text << "'";
    else
      EXPECT_EQ(Size().toStdString(), c.Text) << "'" << c.Text << "'";
  }
}

TEST_F(SizeFieldsTest, ListsLearnEnteredValuesOnce) {
  OpenWithSource(1000);
  const int presets = Probe().CbxDstSize()->count();
  Probe().CbxDstSize()->setEditText("2000000");
  window_->CbxDstSizeExit();
  window_->CbxDstSizeExit();
  ASSERT_EQ(Probe().CbxDstSize()->count(), presets + 1);
  EXPECT_EQ(Probe().CbxDstSize()->itemText(0), "2000000");
  EXPECT_EQ(Size(), "2000000");

  PickPreset(1 + 1);  // "3.5\" HD 1,7MB", shifted by the learnt entry
  EXPECT_EQ(Probe().CbxDstSize()->itemText(0), "1726300");
  EXPECT_EQ(Size(), "1726300");

  // Text that is no number changes nothing and shows no hint.
  Probe().CbxDstSize()->setEditText("viel");
  const QString count = Count();
  window_->CbxDstSizeExit();
  EXPECT_TRUE(Probe().CbxDstSize()->toolTip().isEmpty());
  EXPECT_EQ(Count(), count);

  const int extensions = Probe().CbxDstExt()->count();
  Probe().CbxDstExt()->setEditText("TXT");  // already listed as "txt"
  window_->CbxDstExtExit();
  Probe().CbxDstExt()->setEditText("");
  window_->CbxDstExtExit();
  window_->CbxDstExtExit();
  EXPECT_EQ(Probe().CbxDstExt()->count(), extensions + 1);
  EXPECT_EQ(Probe().CbxDstExt()->itemText(0), "");
}

TEST_F(SizeFieldsTest, SizeTurnsRedWhenTheDestinationIsTooSmall) {
  env_.SetFreeSpace(temp_.Path(), 5000);
  OpenWithSource(100000);
  auto colour = [&] {
    return Probe().CbxDstSize()->lineEdit()->palette().color(QPalette::Active, QPalette::Text);
  };
  Probe().CbxDstSize()->setEditText("6000");
  window_->CbxDstSizeExit();
  const QPalette& field = Probe().CbxDstSize()->palette();
  EXPECT_EQ(colour(), WarningRed(field.color(QPalette::Active, QPalette::Base)));
  Probe().CbxDstSize()->setEditText("5000");
  window_->CbxDstSizeExit();
  EXPECT_EQ(colour(), field.color(QPalette::Active, QPalette::Text));
}

}  // namespace
}  // namespace kardomel::testing
