/*
 * Ends the process with a last message on stderr, flushing stdout first so that earlier output
 * comes before it.
 */
#include "core/end_run.h"

#include <cstdio>
#include <cstdlib>

#include "core/io_error.h"

namespace zolt {

static void WriteFinalMessage(const std::string& message) {
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
}

void EndRun(int32_t code, const std::string& message) {
  WriteFinalMessage(message);
  std::exit(code);
}

void EndRunAfterOutput(const std::string& text) {
  // A short write or a failed flush ends the run with an error instead of the normal code.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    EndRunWithIoError(kDiskWriteError, "standard output");
  }
  EndRun(platform::ExitCode(platform::ExitReason::kNormal), "");
}

void EndRunAtOnce(int32_t code, const std::string& message) {
  WriteFinalMessage(message);
  // Skips atexit handlers and static destructors.
  std::_Exit(code);
}

}  // namespace zolt
