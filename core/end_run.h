// The one way a run ends early: a message for the person at the terminal, then the exit code.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

// Flushes standard output, writes `message` as it is to standard error (the caller ends it
// with a newline), then ends the run with `code` through the exit handlers.
[[noreturn]] void EndRun(int32_t code, const std::string& message);

// Writes `text` to standard output and ends the run with exit code 0, as a program does after
// its help; standard output that cannot take the text ends the run as a disk write error.
[[noreturn]] void EndRunAfterOutput(const std::string& text);

// Like EndRun, but without the exit handlers: for a run whose clean-up would hang, as on a
// display connection that has gone away.
[[noreturn]] void EndRunAtOnce(int32_t code, const std::string& message);

}  // namespace zolt
