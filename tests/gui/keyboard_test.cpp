// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keyboard commands: one run per key press, wherever the focus
// is. A real modal dialog takes the focus away while it is open and the
// window gets it back only when the window manager activates it again, so
// the responder here clears the focus at each question as such a dialog does.
// A short press is released before the dialog holds the keyboard: the
// release then reaches the window while the press's command still runs, and
// so may Escape, pressed to stop it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <vector>

#include "app/gui/shell_view.h"
#include "window_fixture.h"

namespace kardomel::testing {
namespace {

class TFocusTakingInteraction : public TScriptedInteraction {
 public:
  // The key whose release the window sees as each question opens, followed
  // by a press of Escape.
  void ReleaseOnQuestion(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    key_ = key;
    modifiers_ = modifiers;
  }

  int ShowMessageDialog(const std::string& instruction, const std::string& content, TMsgKind kind,
                        unsigned buttons) override {
    TakeFocus();
    return TScriptedInteraction::ShowMessageDialog(instruction, content, kind, buttons);
  }
  int AskOverwrite(const std::string& path) override {
    TakeFocus();
    return TScriptedInteraction::AskOverwrite(path);
  }

 private:
  void TakeFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && key_ != Qt::Key_unknown) {
      QTest::keyRelease(focus, key_, modifiers_);
      QTest::keyClick(focus, Qt::Key_Escape);
    }
    if (focus) focus->clearFocus();
  }

  Qt::Key key_ = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers_;
};

struct TFocusCase {
  const char* Name;
  std::function<QWidget*(TFrmMain&)> Widget;
};

const TFocusCase kFocusCases[] = {
    {"size field", [](TFrmMain& w) -> QWidget* { return TFrmMainProbe(w).CbxDstSize(); }},
    {"count field", [](TFrmMain& w) -> QWidget* { return TFrmMainProbe(w).CbxDstCount(); }},
    {"source list", [](TFrmMain& w) -> QWidget* { return TFrmMainProbe(w).LstSrc(); }},
    {"source tree", [](TFrmMain& w) -> QWidget* { return TFrmMainProbe(w).TreeSrc(); }},
    {"destination tree", [](TFrmMain& w) -> QWidget* { return TFrmMainProbe(w).TreeDst(); }},
    {"batch box", [](TFrmMain& w) -> QWidget* { return TFrmMainProbe(w).ChkBatch(); }},
};

class KeyboardTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    window_->SetResponder(&questions_);
  }
  void TearDown() override {
    EXPECT_EQ(questions_.Unused(), 0u) << "answers left unused";
    TWindowTest::TearDown();
  }
  // Presses Key with Modifiers in the control of Case, which must take the focus.
  void Press(const TFocusCase& focusCase, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* widget = focusCase.Widget(*window_);
    widget->setFocus();
    Settle();
    ASSERT_TRUE(widget->hasFocus()) << focusCase.Name;
    questions_.ReleaseOnQuestion(key, modifiers);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    Settle();
  }
  int Count(const std::string& instruction) const {
    int count = 0;
    for (const std::string& seen : questions_.Instructions()) count += seen == instruction;
    return count;
  }

  TFocusTakingInteraction questions_;
};

TEST_F(KeyboardTest, CtrlSRunsTheSplitOncePerPress) {
  WriteFile(temp_ / "a.bin", PatternBytes(3000));
  Open();
  Select({"a.bin"});
  int expected = 0;
  Probe().RadOtherDir()->click();  // the destination tree takes part
  for (const TFocusCase& focusCase : kFocusCases) {
    Probe().CbxDstSize()->setEditText(QString());  // refused: "Eingabe erwartet."
    Press(focusCase, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count("Eingabe erwartet."), ++expected) << focusCase.Name;
  }
  EXPECT_EQ(expected, 6);
  EXPECT_FALSE(FileExists(temp_ / "a.001"));
}

TEST_F(KeyboardTest, CtrlKRunsTheJoinOncePerPress) {
  WriteFile(temp_ / "r.001", "abc");
  WriteFile(temp_ / "r.002", "de");
  WriteFile(temp_ / "r.KDM", "txt\r\n2\r\n5\r\n");
  WriteFile(temp_ / "r.txt", "old");
  Open();
  Select({"r.001"});
  int expected = 0;
  // The destination tree takes part (it shows the same folder).
  Probe().RadOtherDir()->click();
  for (const TFocusCase& focusCase : kFocusCases) {
    if (!focusCase.Widget(*window_)->isEnabled()) continue;  // no count or size in join mode
    // A second run would ask again and find no answer scripted.
    questions_.Answer(TCall::Overwrite, mrKeep);
    Press(focusCase, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(Count("Hinweis."), ++expected) << focusCase.Name;
    Select({"r.001"});
  }
  EXPECT_GE(expected, 3);
  EXPECT_EQ(ReadFile(temp_ / "r.txt"), "old");
}

// Ctrl+X cuts the selected text of an editable field; elsewhere, and in a
// field without a selection, it closes the window as before.
TEST_F(KeyboardTest, CtrlXCutsInATextFieldAndClosesElsewhere) {
  WriteFile(temp_ / "a.bin", PatternBytes(3000));
  Open();
  Select({"a.bin"});
  QComboBox* size = Probe().CbxDstSize();
  size->setEditText("12345");
  size->setFocus();
  Settle();
  size->lineEdit()->selectAll();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(window_->isVisible()) << "the cut closed the window";
  EXPECT_TRUE(size->currentText().isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), "12345");

  Probe().LstSrc()->setFocus();
  Settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
  Settle();
  EXPECT_FALSE(window_->isVisible());
}

// Alt and the underlined letter run a toolbar command once, also from a
// text field, which does not type the letter.
TEST_F(KeyboardTest, AltAndTheLetterRunTheCommand) {
  WriteFile(temp_ / "a.bin", PatternBytes(3000));
  Open();
  Select({"a.bin"});
  Probe().CbxDstSize()->setEditText(QString());
  Probe().CbxDstSize()->setFocus();
  Settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  Settle();
  EXPECT_EQ(Count("Eingabe erwartet."), 1);
  EXPECT_TRUE(Probe().CbxDstSize()->currentText().isEmpty());
}

// Tab reaches the small buttons beside the fields, in reading order.
TEST_F(KeyboardTest, TabReachesTheButtonsBesideTheFields) {
  WriteFile(temp_ / "a.bin", PatternBytes(3000));
  Open();
  Select({"a.bin"});
  Probe().CbxDstSize()->setFocus();
  Settle();
  std::vector<QWidget*> reached;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(reached, (std::vector<QWidget*>{Probe().BtnUnit(), Probe().CbxDstCount(),
                                            Probe().BtnRecalc(), Probe().ChkBatch()}));
}

}  // namespace
}  // namespace kardomel::testing
