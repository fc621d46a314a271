#include "platform/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>

namespace zolt::platform {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t stopPending = 0;
volatile sig_atomic_t boxesUp = 0;

void OnStopSignal(int signalNumber) {
  if (boxesUp > 0) _exit(kStoppedDuringBoxExitCode);
  if (stopPending != 0) {
    // The first request was never taken: act as if nothing had caught the signal.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    return;
  }
  stopPending = 1;
}

bool IsAtDefaultAction(int signalNumber) {
  struct sigaction current {};
  return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
         (current.sa_flags & SA_SIGINFO) == 0;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : kStopSignals) {
    if (IsAtDefaultAction(signalNumber)) sigaction(signalNumber, &action, nullptr);
  }
}

bool TakeStopRequest() {
  if (stopPending == 0) return false;
  stopPending = 0;
  return true;
}

ModalBoxScope::ModalBoxScope() {
  boxesUp = boxesUp + 1;
}

ModalBoxScope::~ModalBoxScope() {
  boxesUp = boxesUp - 1;
}

bool ModalBoxIsUp() {
  return boxesUp > 0;
}

}  // namespace zolt::platform
