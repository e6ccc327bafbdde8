// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/task_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/interaction.h"
#include "ui/dialog_frame.h"

namespace kardomel {

// The icon and the instruction start hidden and appear only once SetIcon or a non-empty
// SetInstruction fills them, so a dialog with content alone shows no empty gap; the window is
// modal with a fixed frame, and exec() runs until a button or reject() calls done().
TTaskDialog::TTaskDialog(QWidget* parent) : QDialog(parent, ModalDialogFlags(TDialogFrame::Fixed)) {
  setModal(true);

  icon_ = new QLabel(this);
  icon_->setObjectName("ImgIcon");
  icon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  icon_->hide();

  instruction_ = new QLabel(this);
  instruction_->setObjectName("LblInstruction");
  instruction_->setTextFormat(Qt::PlainText);
  instruction_->setWordWrap(true);
  QFont heading = instruction_->font();
  heading.setBold(true);
  // The heading is the label's own font scaled by 1.25, so an 8 pt font becomes 10 pt.
  heading.setPointSizeF(heading.pointSizeF() * 1.25);
  instruction_->setFont(heading);
  instruction_->hide();

  // Paths in messages are long: the content wraps and can be selected so
  // that a user can copy a file name out of it.
  content_ = new QLabel(this);
  content_->setObjectName("LblContent");
  content_->setTextFormat(Qt::PlainText);
  content_->setWordWrap(true);
  content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  content_->setMinimumWidth(320);

  // The column's order is fixed: instruction at index 0, content at 1, then the links layout.
  // SetInput inserts at index 2, between the content and the command links, and SetPasswordInput
  // inserts at 3 and 4 below it. Adding a widget here shifts those indices.
  textColumn_ = new QVBoxLayout;
  textColumn_->addWidget(instruction_);
  textColumn_->addWidget(content_);
  links_ = new QVBoxLayout;
  textColumn_->addLayout(links_);
  // The stretch at the end keeps the text at the top when the icon is taller than the text.
  textColumn_->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(icon_, 0, Qt::AlignTop);
  top->addLayout(textColumn_, 1);

  buttons_ = new QHBoxLayout;
  // The leading stretch pushes every AddButton button to the right, in the order the buttons are
  // added.
  buttons_->addStretch();

  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addLayout(buttons_);
  // One size, the one its texts need: nothing to maximise.
  main->setSizeConstraint(QLayout::SetFixedSize);
}

void TTaskDialog::SetInstruction(const QString& text) {
  instruction_->setText(text);
  // Visibility follows the text, so a later SetInstruction("") hides the heading again.
  instruction_->setVisible(!text.isEmpty());
}

void TTaskDialog::SetContent(const QString& text) { content_->setText(text); }

void TTaskDialog::SetIcon(QStyle::StandardPixmap icon) {
  // The pixmap is sized by the style's message-box icon metric, so it matches QMessageBox icons in
  // the same style.
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon_->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
  icon_->show();
}

void TTaskDialog::SetInput(const QString& text) {
  // The field is created only once; a second call just resets its text, selection and focus.
  if (input_ == nullptr) {
    input_ = new QLineEdit(this);
    input_->setObjectName("EdtInput");
    textColumn_->insertWidget(2, input_);
  }
  input_->setText(text);
  // The preset text is selected, so typing replaces it.
  input_->selectAll();
  input_->setFocus();
}

QString TTaskDialog::InputText() const { return input_ != nullptr ? input_->text() : QString(); }

void TTaskDialog::SetPasswordInput() {
  // Does nothing without an edit field, that is before SetInput, and does nothing on a second
  // call, so the extra fields are added only once.
  if (input_ == nullptr || repeat_ != nullptr) return;
  repeat_ = new QLineEdit(this);
  repeat_->setObjectName("EdtRepeat");
  repeat_->setPlaceholderText(QStringLiteral("Passwort wiederholen"));
  auto* show = new QCheckBox(QStringLiteral("anzeigen"), this);
  show->setObjectName("ChkShowInput");
  textColumn_->insertWidget(3, repeat_);
  textColumn_->insertWidget(4, show);
  for (QLineEdit* field : {input_, repeat_}) field->setEchoMode(QLineEdit::Password);
  // One toggle switches both fields together, so they always share one echo mode.
  connect(show, &QCheckBox::toggled, this, [this](bool shown) {
    for (QLineEdit* field : {input_, repeat_})
      field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
}

QString TTaskDialog::RepeatText() const { return repeat_ != nullptr ? repeat_->text() : QString(); }

QPushButton* TTaskDialog::AddCommandLink(const QString& text, int result,
                                         const QString& objectName) {
  auto* link = new QCommandLinkButton(text, this);
  links_->addWidget(link);
  return AddResultButton(link, result, objectName);
}

QPushButton* TTaskDialog::AddButton(const QString& text, int result, const QString& objectName) {
  auto* button = new QPushButton(text, this);
  buttons_->addWidget(button);
  return AddResultButton(button, result, objectName);
}

QPushButton* TTaskDialog::AddResultButton(QPushButton* button, int result,
                                          const QString& objectName) {
  button->setObjectName(objectName);
  // With autoDefault off, a button does not become the Enter target just by taking focus; only
  // SetDefault decides which button Enter presses.
  button->setAutoDefault(false);
  // The result is captured by value, and the click ends exec() with it.
  connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
  return button;
}

void TTaskDialog::SetDefault(QPushButton* button) {
  // findChildren also finds command links, since QCommandLinkButton derives from QPushButton, so
  // exactly one button of either kind stays default.
  for (QPushButton* other : findChildren<QPushButton*>()) other->setDefault(false);
  button->setDefault(true);
  // With an edit field the focus stays on it, where SetInput put it.
  if (input_ == nullptr) button->setFocus();
}

// Escape and the close box both end here, so exec() returns mrCancel rather than
// QDialog::Rejected.
void TTaskDialog::reject() { done(mrCancel); }

}  // namespace kardomel
