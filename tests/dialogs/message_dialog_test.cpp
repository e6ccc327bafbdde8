// SPDX-License-Identifier: GPL-3.0-or-later
// The message dialog and the input query of TQtInteraction: titles, icons,
// buttons, default button and the results the engine relies on.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modal_driver.h"
#include "ui/qt_interaction.h"

namespace kardomel {
namespace {

using test::Click;
using test::OnModal;
using test::PressKey;

// The buttons of a dialog, left to right, as "name=text".
std::vector<std::string> ButtonsOf(QDialog& dialog) {
  // Pairs each button's x offset within the dialog with its "name=text" label, so sorting orders
  // the buttons as they sit on screen instead of in the order findChildren returns them. The
  // offsets are only meaningful once the dialog is laid out, which holds inside OnModal because it
  // acts only on a visible dialog. Example: BtnOk at x 200 and BtnCancel at x 290 give
  // {"BtnOk=OK", "BtnCancel=Abbrechen"}.
  std::vector<std::pair<int, std::string>> found;
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    found.emplace_back(button->mapTo(&dialog, QPoint(0, 0)).x(),
                       button->objectName().toStdString() + "=" + button->text().toStdString());
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [x, name] : found) names.push_back(name);
  return names;
}

// Returns the object name of the first button that reports isDefault. With no default button it
// returns an empty string, which then fails the comparison against the expected name.
std::string DefaultOf(QDialog& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->isDefault()) return button->objectName().toStdString();
  return "";
}

// Renders the style's standard icon at the size of the pixmap on screen and compares the two
// images pixel for pixel. This checks which icon is shown, not merely that one is. A missing
// ImgIcon label or an empty pixmap gives false.
bool ShowsIcon(QDialog& dialog, QStyle::StandardPixmap icon) {
  auto* label = dialog.findChild<QLabel*>("ImgIcon");
  if (label == nullptr || label->pixmap().isNull()) return false;
  const QPixmap shown = label->pixmap();
  return shown.toImage() ==
         dialog.style()->standardIcon(icon, nullptr, &dialog).pixmap(shown.size()).toImage();
}

TEST(MessageDialog, KindSetsTitleAndIconButtonsAndDefault) {
  // Each case pairs a kind and a button mask with the expected title, icon, on-screen button order
  // and default button. The "yes cancel" case names mbCancel before mbYes in its mask, yet expects
  // Ja on the left, so the on-screen order must not follow the order the flags are written in.
  const struct {
    const char* name;
    TMsgKind kind;
    unsigned buttons;
    const char* title;
    QStyle::StandardPixmap icon;
    std::vector<std::string> shown;
    const char* defaultButton;
  } cases[] = {
      {"warning",
       TMsgKind::Warning,
       mbOK,
       "Warnung",
       QStyle::SP_MessageBoxWarning,
       {"BtnOk=OK"},
       "BtnOk"},
      {"error",
       TMsgKind::Error,
       mbOK,
       "Fehler",
       QStyle::SP_MessageBoxCritical,
       {"BtnOk=OK"},
       "BtnOk"},
      {"next disk",
       TMsgKind::Information,
       mbOK | mbCancel,
       "Informationen",
       QStyle::SP_MessageBoxInformation,
       {"BtnOk=OK", "BtnCancel=Abbrechen"},
       "BtnOk"},
      {"yes no",
       TMsgKind::Confirmation,
       mbYes | mbNo,
       "Bestätigen",
       QStyle::SP_MessageBoxQuestion,
       {"BtnYes=&Ja", "BtnNo=&Nein"},
       "BtnYes"},
      {"yes cancel",
       TMsgKind::Confirmation,
       mbCancel | mbYes,
       "Bestätigen",
       QStyle::SP_MessageBoxQuestion,
       {"BtnYes=&Ja", "BtnCancel=Abbrechen"},
       "BtnYes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Proves the checks ran at all. If no dialog appeared, the lambda would never execute and its
    // EXPECTs would pass silently.
    bool seen = false;
    OnModal([&](QDialog& dialog) {
      seen = true;
      EXPECT_EQ(dialog.objectName(), "DlgMessage") << c.name;
      EXPECT_EQ(dialog.windowTitle().toStdString(), c.title) << c.name;
      EXPECT_TRUE(ShowsIcon(dialog, c.icon)) << c.name;
      EXPECT_EQ(ButtonsOf(dialog), c.shown) << c.name;
      EXPECT_EQ(DefaultOf(dialog), c.defaultButton) << c.name;
      // Every case closes with mrOk whichever buttons are shown, because only the look is tested
      // here.
      dialog.done(mrOk);
    });
    // ShowMessageDialog blocks in the dialog's event loop, so the OnModal handler has to be
    // registered before this call for anything to answer it.
    TQtInteraction(nullptr).ShowMessageDialog("Kopf", "Text", c.kind, c.buttons);
    EXPECT_TRUE(seen) << c.name;
  }
}

TEST(MessageDialog, ResultOfEveryWayToCloseIt) {
  // All four buttons are shown in the click cases, so Click always finds the button it names.
  const unsigned all = mbYes | mbNo | mbOK | mbCancel;
  // The expected values are the raw integers ShowMessageDialog returns. Escape, the close box and
  // the Cancel button all yield 2, even when no Cancel button is shown. Enter yields the value of
  // the default button (Yes or OK).
  const struct {
    const char* name;
    unsigned buttons;
    std::function<void(QDialog&)> answer;
    int expected;
  } cases[] = {
      {"Ja", all, [](QDialog& d) { Click(d, "BtnYes"); }, 6},
      {"Nein", all, [](QDialog& d) { Click(d, "BtnNo"); }, 7},
      {"OK", all, [](QDialog& d) { Click(d, "BtnOk"); }, 1},
      {"Abbrechen", all, [](QDialog& d) { Click(d, "BtnCancel"); }, 2},
      {"Enter takes Yes", mbYes | mbNo, [](QDialog& d) { PressKey(d, Qt::Key_Return); }, 6},
      {"Enter takes OK", mbOK | mbCancel, [](QDialog& d) { PressKey(d, Qt::Key_Return); }, 1},
      {"Escape without Cancel", mbOK, [](QDialog& d) { PressKey(d, Qt::Key_Escape); }, 2},
      {"Escape with Yes No", mbYes | mbNo, [](QDialog& d) { PressKey(d, Qt::Key_Escape); }, 2},
      {"close box", mbYes | mbNo, [](QDialog& d) { d.close(); }, 2},
  };
  for (const auto& c : cases) {
    OnModal(c.answer);
    EXPECT_EQ(TQtInteraction(nullptr).ShowMessageDialog("Kopf", "Text", TMsgKind::Confirmation,
                                                        c.buttons),
              c.expected)
        << c.name;
  }
}

TEST(MessageDialog, InstructionIsABoldHeadingAndContentBreaksAtCarriageReturn) {
  OnModal([](QDialog& dialog) {
    auto* instruction = dialog.findChild<QLabel*>("LblInstruction");
    auto* content = dialog.findChild<QLabel*>("LblContent");
    ASSERT_NE(instruction, nullptr);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(instruction->text(), "Hinweis!");
    EXPECT_TRUE(instruction->font().bold());
    EXPECT_FALSE(content->font().bold());
    // The carriage return in the text passed in must arrive as a newline in the label.
    EXPECT_EQ(content->text(),
              "Sie können keine weiteren Teildateien nach /mnt/<a>/ splitten.\n"
              "Möchten Sie den Zielordner wechseln?");
    // A path is shown as it stands, never read as markup.
    EXPECT_EQ(content->textFormat(), Qt::PlainText);
    dialog.done(mrNo);
  });
  // The content mixes a path containing angle brackets with a carriage return, so one call checks
  // both the plain-text format and the line break.
  TQtInteraction(nullptr).ShowMessageDialog("Hinweis!",
                                            "Sie können keine weiteren Teildateien nach /mnt/<a>/ "
                                            "splitten.\rMöchten Sie den Zielordner wechseln?",
                                            TMsgKind::Confirmation, mbYes | mbNo);
}

TEST(MessageDialog, OpensOverTheActiveModalWindow) {
  // outer is not shown until exec. The first OnModal handler therefore sees it as the active modal
  // widget once its event loop runs.
  QDialog outer;
  outer.setObjectName("Outer");
  QWidget* parentSeen = nullptr;
  // The inner OnModal is registered inside the outer action, which already runs in outer's event
  // loop. Its polling therefore catches the message dialog opened from there.
  OnModal([&](QDialog& first) {
    EXPECT_EQ(&first, &outer);
    OnModal([&](QDialog& message) {
      parentSeen = message.parentWidget();
      message.done(mrOk);
    });
    TQtInteraction(nullptr).ShowMessageDialog("Verzeichnis ungültig.", "x", TMsgKind::Error, mbOK);
    // Ends outer's exec once the message dialog has returned, so the test can reach its final
    // check.
    first.done(0);
  });
  outer.exec();
  // TQtInteraction got nullptr as its argument, yet the message dialog must be parented to the
  // modal window that was active when it opened.
  EXPECT_EQ(parentSeen, &outer);
}

TEST(InputQuery, TextReceivesTheFieldInEitherCase) {
  const struct {
    const char* name;
    const char* button;
    bool expected;
  } cases[] = {{"OK", "BtnOk", true}, {"Abbrechen", "BtnCancel", false}};
  for (const auto& c : cases) {
    // Reset for each case. The dialog must show this value preloaded in the edit.
    std::string text = "geheim";
    OnModal([&](QDialog& dialog) {
      EXPECT_EQ(dialog.objectName(), "DlgInputQuery") << c.name;
      EXPECT_EQ(dialog.windowTitle(), "Passwort") << c.name;
      EXPECT_EQ(dialog.findChild<QLabel*>("LblContent")->text(), "Bitte Passwort eingeben:")
          << c.name;
      auto* edit = dialog.findChild<QLineEdit*>("EdtInput");
      ASSERT_NE(edit, nullptr) << c.name;
      EXPECT_EQ(edit->text(), "geheim") << c.name;
      edit->setText("neu");
      Click(dialog, c.button);
    });
    // OK gives true and Cancel gives false.
    EXPECT_EQ(TQtInteraction(nullptr).ShowInputQuery("Passwort", "Bitte Passwort eingeben:", text),
              c.expected)
        << c.name;
    // The field's content is written back to text even after Cancel, so both cases end with "neu".
    EXPECT_EQ(text, "neu") << c.name;
  }
}

// A new password is typed twice into masked fields; while the two differ
// an error is shown and the question comes again.
TEST(InputQuery, NewPasswordIsMaskedAndAskedAgainUntilBothMatch) {
  // Both fields start masked. One click on ChkShowInput unmasks the repeat field, which works on
  // each call because every call gets a freshly opened dialog.
  const auto type = [](QDialog& dialog, const char* first, const char* second) {
    EXPECT_EQ(dialog.objectName(), "DlgPassword");
    auto* input = dialog.findChild<QLineEdit*>("EdtInput");
    auto* repeat = dialog.findChild<QLineEdit*>("EdtRepeat");
    ASSERT_TRUE(input != nullptr && repeat != nullptr);
    EXPECT_EQ(input->echoMode(), QLineEdit::Password);
    EXPECT_EQ(repeat->echoMode(), QLineEdit::Password);
    dialog.findChild<QCheckBox*>("ChkShowInput")->click();
    EXPECT_EQ(repeat->echoMode(), QLineEdit::Normal);
    input->setText(QString::fromUtf8(first));
    repeat->setText(QString::fromUtf8(second));
    Click(dialog, "BtnOk");
  };
  std::string password = "alt";
  // Three dialogs answered in turn: the first password dialog, the error it raises, then the
  // password dialog asked again. Each handler is registered before the action that opens the next
  // dialog, because that action enters a new blocking loop.
  OnModal([&](QDialog& dialog) {
    OnModal([&](QDialog& error) {
      EXPECT_EQ(error.findChild<QLabel*>("LblInstruction")->text(), "Passwörter verschieden.");
      OnModal([&](QDialog& again) { type(again, "Grüße", "Grüße"); });
      // Dismissing the error is what brings the question back, so the handler for the repeated
      // dialog must already be registered at this point.
      Click(error, "BtnOk");
    });
    // "Grüße" and "Grüsse" differ, which triggers the error.
    type(dialog, "Grüße", "Grüsse");
  });
  EXPECT_TRUE(TQtInteraction(nullptr).AskNewPassword("Passwort", "Bitte eingeben:", password));
  // The matching pair is stored, with ß surviving the UTF-8 round trip.
  EXPECT_EQ(password, "Grüße");

  OnModal([](QDialog& dialog) { Click(dialog, "BtnCancel"); });
  // Cancel returns false and leaves the stored password unchanged.
  EXPECT_FALSE(TQtInteraction(nullptr).AskNewPassword("Passwort", "Bitte eingeben:", password));
  EXPECT_EQ(password, "Grüße");
}

TEST(InputQuery, EnterConfirmsTheTypedText) {
  std::string text;
  OnModal([](QDialog& dialog) {
    // Types the text through real key events rather than setText. Return then goes to the focused
    // widget, or to the dialog itself when nothing has focus.
    QTest::keyClicks(dialog.findChild<QLineEdit*>("EdtInput"), "abc");
    PressKey(dialog, Qt::Key_Return);
  });
  EXPECT_TRUE(TQtInteraction(nullptr).ShowInputQuery("Archiv", "Name:", text));
  EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace kardomel
