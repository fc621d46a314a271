#include "platform/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace zolt::platform {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The stop signal caught and not yet taken, 0 for none.
volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t boxesUp = 0;
// The last stop signal that TakeStopRequest handed on, 0 for none.
int takenSignal = 0;

// A parent that sends a termination request or a hang-up waits to see its child end by it.
bool EndsBySignal(int signalNumber) {
  return signalNumber == SIGTERM || signalNumber == SIGHUP;
}

// The signal stays blocked while its handler runs, so the one raised here ends the process
// with the default action as soon as the handler returns.
void ActAsDefault(int signalNumber) {
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnStopSignal(int signalNumber) {
  if (boxesUp > 0) {
    if (!EndsBySignal(signalNumber)) _exit(kStoppedDuringBoxExitCode);
    ActAsDefault(signalNumber);
    return;
  }
  // The first request was never taken: act as if nothing had caught the signal.
  if (pendingSignal != 0) {
    ActAsDefault(signalNumber);
    return;
  }
  pendingSignal = signalNumber;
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
  if (pendingSignal == 0) return false;
  takenSignal = pendingSignal;
  pendingSignal = 0;
  return true;
}

void EndByStopSignal() {
  const int held = pendingSignal;
  const int signalNumber = EndsBySignal(held) ? held : takenSignal;
  if (!EndsBySignal(signalNumber)) return;
  std::fflush(nullptr);
  signal(signalNumber, SIG_DFL);
  sigset_t just{};
  sigemptyset(&just);
  sigaddset(&just, signalNumber);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);  // as a shell reports a death by the signal, should it not come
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
