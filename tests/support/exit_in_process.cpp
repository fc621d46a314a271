#include "support/exit_in_process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zolt::test {

ExitTrap* activeExitTrap = nullptr;

std::string ExitMismatch(bool passed, int code, const std::string& error,
                         const std::string& regex) {
  if (!passed) return "the run ended with " + std::to_string(code) + ", which was not expected";
  if (!::testing::internal::RE::PartialMatch(error, ::testing::internal::RE(regex.c_str()))) {
    return "standard error \"" + error + "\" does not match \"" + regex + "\"";
  }
  return "";
}

// The file system here keeps the standard streams apart from the files and copies none of
// them, so Google Test's capture, which copies descriptors, loses what it catches. These
// exchange the stream itself for a file and put it back (exit_in_process.js).
extern "C" void zolt_redirect_standard_stream(int stream, int descriptor);
extern "C" void zolt_restore_standard_stream(int stream);

namespace {

struct Capture {
  int descriptor = -1;
  std::string fileName;
};
Capture captures[3];

void StartCapture(int stream) {
  std::fflush(nullptr);
  Capture& capture = captures[stream];
  char name[] = "/tmp/zolt-captured-XXXXXX";
  capture.descriptor = mkstemp(name);
  if (capture.descriptor < 0) return;
  capture.fileName = name;
  zolt_redirect_standard_stream(stream, capture.descriptor);
}

std::string StopCapture(int stream) {
  std::fflush(nullptr);
  Capture& capture = captures[stream];
  if (capture.descriptor < 0) return "";
  zolt_restore_standard_stream(stream);
  close(capture.descriptor);
  capture.descriptor = -1;
  std::ifstream written(capture.fileName, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(written)),
                         std::istreambuf_iterator<char>());
  unlink(capture.fileName.c_str());
  return text;
}

}  // namespace

void ExitRun::Start() {
  StartCapture(STDERR_FILENO);
  activeExitTrap = &trap;
}

std::string ExitRun::Stop() {
  activeExitTrap = nullptr;
  return StopCapture(STDERR_FILENO);
}

// Back to the test that waits for the end of the run, after the exit handlers that the
// statement installed, with what was written so far.
[[noreturn]] static void ReturnToTrap(int code, bool runHandlers) {
  ExitTrap* trap = activeExitTrap;
  activeExitTrap = nullptr;
  while (runHandlers && trap->handlerCount > 0) trap->handlers[--trap->handlerCount]();
  std::fflush(stdout);
  std::fflush(stderr);
  trap->code = code;
  std::longjmp(trap->jump, 1);
}

}  // namespace zolt::test

namespace testing::internal {

void ZoltCaptureStdout() {
  zolt::test::StartCapture(STDOUT_FILENO);
}
void ZoltCaptureStderr() {
  zolt::test::StartCapture(STDERR_FILENO);
}
std::string ZoltGetCapturedStdout() {
  return zolt::test::StopCapture(STDOUT_FILENO);
}
std::string ZoltGetCapturedStderr() {
  return zolt::test::StopCapture(STDERR_FILENO);
}

}  // namespace testing::internal

extern "C" {
int __real_atexit(void (*handler)());
[[noreturn]] void __real_exit(int code);
[[noreturn]] void __real__Exit(int code);

int __wrap_atexit(void (*handler)()) {
  zolt::test::ExitTrap* trap = zolt::test::activeExitTrap;
  if (trap == nullptr) return __real_atexit(handler);
  if (trap->handlerCount == zolt::test::ExitTrap::kMostHandlers) return -1;
  trap->handlers[trap->handlerCount++] = handler;
  return 0;
}

void __wrap_exit(int code) {
  if (zolt::test::activeExitTrap != nullptr) zolt::test::ReturnToTrap(code, true);
  __real_exit(code);
}

void __wrap__Exit(int code) {
  if (zolt::test::activeExitTrap != nullptr) zolt::test::ReturnToTrap(code, false);
  __real__Exit(code);
}
}
