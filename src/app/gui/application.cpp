// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/application.h"

#include <QWidget>
#include <exception>

#include "ui/german_locale.h"
#include "ui/qt_interaction.h"

namespace kardomel {

// Makes the application German throughout. notify wraps Qt's event delivery so that an exception
// from any handler is shown as an error dialog over the active window, and the event counts as
// unhandled while the program runs on. BringToFront restores a minimised window or raises it, then
// activates it.
TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Without Qt's translations only Qt's own texts stay English.
  UseGermanThroughout(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ApplicationEventsException(error.what());
  } catch (...) {
    ApplicationEventsException("Unbekannter Fehler.");
  }
  return false;
}

void TApplication::ApplicationEventsException(const std::string& message) {
  TQtInteraction dialogs(activeWindow());
  dialogs.ShowMessageDialog("Fehlermeldung!", message, TMsgKind::Error, mbOK);
}

void BringToFront(QWidget& window) {
  if (window.isMinimized())
    window.showNormal();
  else
    window.raise();
  window.activateWindow();
}

}  // namespace kardomel
