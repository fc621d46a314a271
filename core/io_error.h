// The one way the library ends a run on an I/O failure that nobody catches.
#pragma once

#include <cstdint>
#include <string>

#include "platform/exit_codes.h"

namespace zolt {

// Exit codes of uncaught run-time failures.
constexpr int32_t kDiskReadError = platform::ExitCode(platform::ExitReason::kDiskReadError);
constexpr int32_t kDiskWriteError = platform::ExitCode(platform::ExitReason::kDiskWriteError);
constexpr int32_t kFileNotOpen = platform::ExitCode(platform::ExitReason::kFileNotOpen);
constexpr int32_t kNoMessageQueue = platform::ExitCode(platform::ExitReason::kNoMessageQueue);

// Writes one line to standard error naming the failure and the file, with the note (where
// the file was looked for, say) at its end, then ends the run with `code` as the exit code.
[[noreturn]] void EndRunWithIoError(int32_t code, const std::string& fileName,
                                    const std::string& note = "");

}  // namespace zolt
