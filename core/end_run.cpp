#include "core/end_run.h"

#include <cstdio>
#include <cstdlib>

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

void EndRunAtOnce(int32_t code, const std::string& message) {
  WriteFinalMessage(message);
  std::_Exit(code);
}

}  // namespace zolt
