// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/window_interaction.h"

#include <QApplication>
#include <QCursor>

namespace kardomel {

namespace {

// Shows the normal cursor over a dialog opened while the command is busy.
class TNormalCursor {
 public:
  // An override cursor is set only while a command is busy, so the arrow is pushed only then;
  // active_ records whether this object pushed one.
  TNormalCursor() {
    active_ = QApplication::overrideCursor() != nullptr;
    if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  // Pops only what the constructor pushed, so the busy cursor on the stack below comes back as the
  // dialog closes.
  ~TNormalCursor() {
    if (active_) QApplication::restoreOverrideCursor();
  }
  // A copy would pop the override cursor a second time.
  TNormalCursor(const TNormalCursor&) = delete;
  TNormalCursor& operator=(const TNormalCursor&) = delete;

 private:
  bool active_;
};

}  // namespace

// The responder is held through a pointer to its pointer, so a responder swapped in later is the
// one each call reaches.
TWindowInteraction::TWindowInteraction(TInteraction** responder, TBusyHandler onBusy,
                                       TProgressHandler onProgress)
    : responder_(responder), onBusy_(std::move(onBusy)), onProgress_(std::move(onProgress)) {}

int TWindowInteraction::ShowMessageDialog(const std::string& instruction,
                                          const std::string& content, TMsgKind kind,
                                          unsigned buttons) {
  // The cursor object lives until the responder returns, so the arrow stays for the whole dialog;
  // the question handler runs before the dialog opens.
  TNormalCursor cursor;
  if (onQuestion_) onQuestion_();
  // The message handler gets the texts before the responder shows them, whatever button is then
  // pressed.
  if (onMessage_) onMessage_(instruction, content);
  return (*responder_)->ShowMessageDialog(instruction, content, kind, buttons);
}

bool TWindowInteraction::ShowInputQuery(const std::string& caption, const std::string& content,
                                        std::string& text) {
  TNormalCursor cursor;
  if (onQuestion_) onQuestion_();
  return (*responder_)->ShowInputQuery(caption, content, text);
}

bool TWindowInteraction::AskNewPassword(const std::string& caption, const std::string& content,
                                        std::string& password) {
  TNormalCursor cursor;
  if (onQuestion_) onQuestion_();
  return (*responder_)->AskNewPassword(caption, content, password);
}

bool TWindowInteraction::BrowseFolder(const std::string& preset, std::string& chosen) {
  TNormalCursor cursor;
  if (onQuestion_) onQuestion_();
  return (*responder_)->BrowseFolder(preset, chosen);
}

int TWindowInteraction::AskOverwrite(const std::string& path) {
  TNormalCursor cursor;
  if (onQuestion_) onQuestion_();
  return (*responder_)->AskOverwrite(path);
}

bool TWindowInteraction::ConfirmDeleteFiles(const std::string& folder) {
  TNormalCursor cursor;
  if (onQuestion_) onQuestion_();
  return (*responder_)->ConfirmDeleteFiles(folder);
}

// The responder is told first, then the window's handler, if any is set.
void TWindowInteraction::SetBusy(bool busy) {
  (*responder_)->SetBusy(busy);
  if (onBusy_) onBusy_(busy);
}

void TWindowInteraction::Progress(const TProgress& progress) {
  (*responder_)->Progress(progress);
  if (onProgress_) onProgress_(progress);
}

void TWindowInteraction::EnterPhase(TPhase phase) {
  (*responder_)->EnterPhase(phase);
  if (onPhase_) onPhase_(phase);
}

// The window's query is asked only when the responder has not already asked to stop; with no query
// set, only the responder counts.
bool TWindowInteraction::CancelRequested() {
  return (*responder_)->CancelRequested() || (cancelQuery_ && cancelQuery_());
}

}  // namespace kardomel
