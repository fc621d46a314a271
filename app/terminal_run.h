// The rain drawn in the terminal that the program runs in (--terminal): the model moved by the
// same styles and paced by the same frame timer as in the window, its cells written as
// characters, only those that changed, in one write a frame.
#pragma once

#include "app/drizel.h"

namespace drizel {

// Exit code when standard output is no terminal that the rain can be drawn in.
constexpr int kNoTerminalExitCode = zolt::platform::ExitCode(zolt::platform::ExitReason::kNoWindow);

// Runs the rain in the terminal with the program's options and settings until Escape, Ctrl-C
// or a stop signal, then gives the terminal back as it was. Ends the run with
// kUsageExitCode for glyphs without characters, and with kNoTerminalExitCode when standard
// output is no terminal that can address its cursor.
void RunTerminalRain(Program& program);

}  // namespace drizel
