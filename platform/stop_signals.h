// The signals that ask a program to stop (an interrupt, a termination request, a hang-up of
// its terminal): the back ends turn each into the frame window's close request, and while a
// modal box is up, when no close request could reach the program, they end the run at once.
// A termination request or a hang-up ends the process by that same signal in the end, as a
// parent that sent it expects; an interrupt ends it as the close button does.
#pragma once

#include "platform/exit_codes.h"

namespace zolt::platform {

// Exit code of a run that an interrupt (SIGINT) ended while a box was up: that of a closed
// window. A termination request or a hang-up during a box ends the process by that signal.
constexpr int kStoppedDuringBoxExitCode = ExitCode(ExitReason::kNormal);

// Catches each stop signal that is still at its default action (a program's own handler is
// left alone). A caught signal is held until TakeStopRequest; a second one that arrives
// before the first was taken acts as the signal's default action does, so a program that
// no longer pumps its messages can still be stopped. Safe to call more than once.
void CatchStopSignals();
// True when a stop signal arrived since the last call.
bool TakeStopRequest();
// When the stop request taken (or one still held) was a termination request (SIGTERM) or a
// hang-up (SIGHUP), flushes the standard streams and ends the process by that signal with
// its default action; returns otherwise. For the very end of a run, after its clean-up.
void EndByStopSignal();

// While one of these exists, a modal box is up: a stop signal then ends the run at once, an
// interrupt with kStoppedDuringBoxExitCode and the other two by the signal itself.
class ModalBoxScope {
 public:
  ModalBoxScope();
  ~ModalBoxScope();
  ModalBoxScope(const ModalBoxScope&) = delete;
  ModalBoxScope& operator=(const ModalBoxScope&) = delete;
};
// True while a ModalBoxScope exists.
bool ModalBoxIsUp();

}  // namespace zolt::platform
