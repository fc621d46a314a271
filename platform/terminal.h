// The terminal that a program draws characters into: standard output as a terminal, its modes
// for the run (no echo, keys as they come, output as written), its size and the changes of
// it, the keys typed, and the way back to the terminal as it was on every way out of the run:
// its end, a stop signal, a crash, and a stop of the job (Ctrl-Z) with its return (fg) in
// between.
#pragma once

#include <cstdint>
#include <string>

namespace zolt::platform {

// What the terminal is sent on entering and on leaving the session (the alternate screen, the
// cursor hidden and shown, ...), chosen by the caller.
struct TerminalSequences {
  std::string enter;
  std::string leave;
};

// True when standard output is a terminal.
bool StandardOutputIsTerminal();

// Checks that standard output is a terminal that can address its cursor, puts it into the
// run's modes and writes `sequences.enter`; from then on every way out of the process
// restores the modes and writes `sequences.leave`, and the stop signals are caught as by
// CatchStopSignals. False with a one-line `error` (no program name, no line end) when the
// terminal cannot be used; nothing is changed then.
bool OpenTerminal(const TerminalSequences& sequences, std::string& error);
// Writes the leave sequence and restores the terminal's modes and the signals' actions. Safe
// to call more than once, and without an open session.
void CloseTerminal();

// The terminal's size in character cells; false when it cannot be read.
bool QueryTerminalSize(int32_t& columns, int32_t& rows);
// True once after each change of the terminal's size.
bool TakeTerminalResize();
// True once after the session came back from a stop of the job: the screen must be drawn
// again from nothing.
bool TakeTerminalRedraw();

// The bytes typed since the last call (none when standard input is no terminal); never waits.
std::string ReadTerminalInput();
// Writes all of `bytes` to the terminal in one call where the terminal takes them; false when
// it takes none (a terminal that went away).
bool WriteTerminal(const std::string& bytes);

}  // namespace zolt::platform
