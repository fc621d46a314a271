/*
 * Turns SIGUSR1 into a flag that the handler sets and the next take clears, so repeated signals
 * between takes merge into one request.
 */
#include "platform/restart_signal.h"

#include <signal.h>

namespace zolt::platform {

namespace {

volatile sig_atomic_t restartPending = 0;

void OnRestartSignal(int /*signalNumber*/) {
  restartPending = 1;
}

}  // namespace

void CatchRestartSignal() {
  struct sigaction current {};
  // An ignored signal (SIG_IGN) stays ignored too.
  if (sigaction(SIGUSR1, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
      (current.sa_flags & SA_SIGINFO) != 0) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnRestartSignal;
  sigemptyset(&action.sa_mask);
  // Lets many interrupted system calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

bool TakeRestartRequest() {
  if (restartPending == 0) return false;
  restartPending = 0;
  return true;
}

}  // namespace zolt::platform
