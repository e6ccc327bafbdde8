// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM (a kill, a logout) and SIGHUP (a closed session) for the desktop
// program. The handler only writes the signal's number into a pipe; the
// event loop reads it and tells the window, which stops a running command
// as Escape does before the program ends.
#pragma once

#include <QObject>

namespace kardomel {

class TStopSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers for SIGTERM and SIGHUP; one object per program.
  // Each handler is used once: a second signal of the same kind ends the
  // program at once, as usual. Without a pipe the signals keep their
  // default action.
  explicit TStopSignals(QObject* parent = nullptr);
  // Gives both signals their default action back.
  ~TStopSignals() override;
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

 signals:
  // Emitted from the event loop for each signal that arrived.
  void Received(int signal);
};

}  // namespace kardomel
