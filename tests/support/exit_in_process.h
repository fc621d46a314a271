// Tests of a run's end where no child process can be made (WebAssembly): EXPECT_EXIT and
// ASSERT_EXIT run the statement in the test's own process, where exit and _Exit jump back
// to the test with the code instead of ending it, and check the code and what the statement
// wrote to standard error, as the death tests of Google Test do in a child. Exit handlers
// that the statement installs run at its exit, those installed before stay for the test's
// own end; the statement's other changes to the program's state stay, as they would not in
// a child. Included into every test of such a build, whose link wraps exit, _Exit and atexit.
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

namespace zolt::test {

// Where exit and _Exit go while a statement runs; null otherwise.
struct ExitTrap {
  std::jmp_buf jump;
  int code = 0;
  static constexpr int kMostHandlers = 32;
  void (*handlers[kMostHandlers])() = {};
  int handlerCount = 0;
};
extern ExitTrap* activeExitTrap;

// The predicates of the exit tests.
struct ExitedWithCode {
  explicit ExitedWithCode(int expected) : code(expected) {}
  bool operator()(int status) const { return status == code; }
  int code;
};
// A process ended by a signal: a run in this process never ends so.
struct KilledBySignal {
  explicit KilledBySignal(int /*signal*/) {}
  bool operator()(int /*status*/) const { return false; }
};

// The failure message for a statement that ended with `code` and wrote `error`, or "" when
// the code passed the predicate and the text matches the regular expression.
std::string ExitMismatch(bool passed, int code, const std::string& error, const std::string& regex);

// One exit test's run: Start before the statement, Check after it has ended the run (or
// returned), which sets `mismatch` to the failure message and is false on a failure.
struct ExitRun {
  ExitTrap trap;
  bool ended = false;
  std::string mismatch;

  void Start();
  template <class Predicate>
  bool Check(const Predicate& predicate, const std::string& regex) {
    const std::string error = Stop();
    mismatch = ended ? ExitMismatch(predicate(trap.code), trap.code, error, regex)
                     : "the statement returned instead of ending the run";
    return mismatch.empty();
  }
  // What the statement wrote to standard error.
  std::string Stop();
};

}  // namespace zolt::test

namespace testing {
using ExitedWithCode = ::zolt::test::ExitedWithCode;
using KilledBySignal = ::zolt::test::KilledBySignal;
}  // namespace testing

// Laid out as Google Test's own death tests, so that a message can be streamed into the
// failure. The run's record lives in the if's initialisation and so outlives the jump back.
#define ZOLT_EXIT_TEST_(statement, predicate, regex, fail)       \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                  \
  if (::zolt::test::ExitRun zoltRun_; true) {                    \
    if (setjmp(zoltRun_.trap.jump) == 0) {                       \
      zoltRun_.Start();                                          \
      statement;                                                 \
    } else {                                                     \
      zoltRun_.ended = true;                                     \
    }                                                            \
    if (!zoltRun_.Check(predicate, regex))                       \
      goto GTEST_CONCAT_TOKEN_(zolt_exit_test_label_, __LINE__); \
  } else                                                         \
    GTEST_CONCAT_TOKEN_(zolt_exit_test_label_, __LINE__) : fail(zoltRun_.mismatch.c_str())

// Google Test's capture of the standard streams, in a form that works on this file system.
namespace testing::internal {
void ZoltCaptureStdout();
void ZoltCaptureStderr();
std::string ZoltGetCapturedStdout();
std::string ZoltGetCapturedStderr();
}  // namespace testing::internal
#define CaptureStdout ZoltCaptureStdout
#define CaptureStderr ZoltCaptureStderr
#define GetCapturedStdout ZoltGetCapturedStdout
#define GetCapturedStderr ZoltGetCapturedStderr

#undef EXPECT_EXIT
#undef ASSERT_EXIT
#define EXPECT_EXIT(statement, predicate, regex) \
  ZOLT_EXIT_TEST_(statement, predicate, regex, GTEST_NONFATAL_FAILURE_)
#define ASSERT_EXIT(statement, predicate, regex) \
  ZOLT_EXIT_TEST_(statement, predicate, regex, GTEST_FATAL_FAILURE_)
