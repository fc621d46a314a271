// Windows has no signals: a console program hears Ctrl+C (the interrupt) and Ctrl+Break, the
// closing of its console, the user's log-off and the system's shutdown (the termination
// requests) through one control handler, called on a thread of its own.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/stop_signals.h"

namespace zolt::platform {

namespace {

// What a console program ended by a control event exits with, as the system ends one.
constexpr UINT kEndedByControlEvent = 0xC000013A;

enum Request : int { kNone, kInterrupt, kTermination };

std::atomic<int> pendingRequest{kNone};
std::atomic<int> boxesUp{0};
std::atomic<bool> catching{false};
int takenRequest = kNone;

Request RequestOf(DWORD event) {
  return event == CTRL_C_EVENT ? kInterrupt : kTermination;
}

// The system ends the process once the handler returns from a close, log-off or shutdown: the
// handler waits instead, until the program's thread has ended the run in its own time.
BOOL HoldUntilTheRunEnds(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  Sleep(INFINITE);
  return TRUE;
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const Request request = RequestOf(event);
  if (boxesUp.load() > 0) {
    std::fflush(nullptr);
    ExitProcess(request == kInterrupt ? static_cast<UINT>(kStoppedDuringBoxExitCode)
                                      : kEndedByControlEvent);
  }
  int none = kNone;
  // The first request was never taken: act as if nothing had caught the event.
  if (!pendingRequest.compare_exchange_strong(none, request)) return FALSE;
  return HoldUntilTheRunEnds(event);
}

}  // namespace

void CatchStopSignals() {
  if (catching.exchange(true)) return;
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

bool TakeStopRequest() {
  const int request = pendingRequest.exchange(kNone);
  if (request == kNone) return false;
  takenRequest = request;
  return true;
}

void EndByStopSignal() {
  const int held = pendingRequest.load();
  if (held != kTermination && takenRequest != kTermination) return;
  std::fflush(nullptr);
  ExitProcess(kEndedByControlEvent);
}

ModalBoxScope::ModalBoxScope() {
  ++boxesUp;
}

ModalBoxScope::~ModalBoxScope() {
  --boxesUp;
}

bool ModalBoxIsUp() {
  return boxesUp.load() > 0;
}

}  // namespace zolt::platform
