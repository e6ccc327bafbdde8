// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/interrupt.h"

#include <signal.h>

#include <initializer_list>

namespace kardomel {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int /*signal*/) { gInterrupted = 1; }

}  // namespace

void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // The handler is used once: a second Ctrl+C finds the default again.
  action.sa_flags = SA_RESETHAND;
  // A terminal that closes (SIGHUP) or a kill (SIGTERM) stops the work the
  // same way, so that nothing incomplete is left under a final name.
  for (int kind : {SIGINT, SIGTERM, SIGHUP}) sigaction(kind, &action, nullptr);
}

const volatile std::sig_atomic_t* InterruptFlag() { return &gInterrupted; }

}  // namespace kardomel
