// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <initializer_list>

namespace kardomel {
namespace {

// The pipe from the handler to the event loop: [0] is read, [1] written.
int gPipe[2] = {-1, -1};

// Only what a signal handler may do: one write, errno kept.
void OnStopSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t put = ::write(gPipe[1], &number, 1);
  errno = saved;
}

}  // namespace

TStopSignals::TStopSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    unsigned char number;
    while (::read(gPipe[0], &number, 1) == 1) emit Received(number);
  });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: the toolkit's own system calls go on undisturbed.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int kind : {SIGTERM, SIGHUP}) ::sigaction(kind, &action, nullptr);
}

TStopSignals::~TStopSignals() {
  for (int kind : {SIGTERM, SIGHUP}) ::signal(kind, SIG_DFL);
  for (int& end : gPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace kardomel
