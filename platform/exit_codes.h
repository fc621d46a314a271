// Every exit code a run can end with, the library's and the rain program's, in one table:
// the headers that end runs name their codes from it and the help text lists it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zolt::platform {

// Why a run ended; the order of the table below.
enum class ExitReason {
  kNormal,          // a normal end, the help text, the version or the usage screen
  kNoWindow,        // no window (or terminal), a frame the display cannot show, the display lost
  kRefused,         // a refused command line or glyph file
  kNoFrameMemory,   // not enough memory for the frames
  kDiskReadError,   // a file could not be read to its end
  kDiskWriteError,  // a write could not complete
  kFileNotOpen,     // a file could not be opened
  kNoMessageQueue,  // the window system could not start
};

// One exit code: why a run ends with it, the number, and how the help text names it.
struct ExitCodeRow {
  ExitReason reason;    // why the run ends
  int32_t code;         // the process's exit status
  const char* name;     // the short name of the code
  const char* meaning;  // what the help text says of it
};

// To add an exit code, add its reason above and its row here, in the same place.
inline constexpr ExitCodeRow kExitCodes[] = {
    {ExitReason::kNormal, 0, "normal end", "normal end, help or usage screen"},
    {ExitReason::kNoWindow, 1, "no window",
     "no window, no terminal for --terminal, a frame larger than the display can show, or the "
     "display was lost"},
    {ExitReason::kRefused, 2, "refused", "refused command line or glyph file"},
    {ExitReason::kNoFrameMemory, 3, "no frame memory", "no memory for the frame"},
    {ExitReason::kDiskReadError, 100, "disk read error", "short read"},
    {ExitReason::kDiskWriteError, 101, "disk write error", "failed write"},
    {ExitReason::kFileNotOpen, 103, "file not open", "a file could not be opened"},
    {ExitReason::kNoMessageQueue, 254, "no message queue", "no message queue"},
};

// The exit code of a reason.
constexpr int32_t ExitCode(ExitReason reason) {
  return kExitCodes[static_cast<std::size_t>(reason)].code;
}

// Each row stands at its reason's place, so that ExitCode finds it.
constexpr bool RowsInReasonOrder() {
  for (std::size_t i = 0; i < sizeof(kExitCodes) / sizeof(kExitCodes[0]); ++i) {
    if (static_cast<std::size_t>(kExitCodes[i].reason) != i) return false;
  }
  return true;
}
static_assert(RowsInReasonOrder(), "kExitCodes must list the reasons in their order");

}  // namespace zolt::platform
