// The signal that asks a screensaver's program to start its picture afresh (SIGUSR1, which a
// screen locker sends when its password box closes over the saver). Without a handler it would
// end the process; caught, it is held as a request for the program's loop to take.
#pragma once

namespace zolt::platform {

// Catches the restart signal from now on, when it is still at its default action (a
// program's own handler is left alone). Safe to call more than once.
void CatchRestartSignal();
// True when the restart signal arrived since the last call.
bool TakeRestartRequest();

}  // namespace zolt::platform
