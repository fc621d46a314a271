// The rain program ended by a stop signal, seen from its parent: a child process runs the
// rain (or its Welcome box) on the headless back end and this process sends the signal and
// reads the child's end through waitpid.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "app/drizel.h"
#include "app/rain.h"
#include "platform/headless/script.h"
#include "support/assets_dir.h"
#include "support/temp_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

constexpr char kEntry[] = "Error Frame drawn\r\n";

class StopSignalRunTest : public zolt::test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    zolt::test::CopyProgramFiles();
    ASSERT_EQ(pipe(report_), 0);
  }
  void TearDown() override {
    close(report_[0]);
    InTempDir::TearDown();
  }

  // Starts the child, which runs `body` with the write end of the report pipe and ends with
  // exit code 0 if body returns.
  template <typename Body>
  void StartChild(Body body) {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      close(report_[0]);
      zolt::headless::ResetScript();
      zolt::headless::CatchStopSignalsInQueue(true);
      body(report_[1]);
      _exit(0);
    }
    close(report_[1]);
  }
  // One byte of the child's report; 0 once the child has closed the pipe.
  char ReadReport() {
    char byte = 0;
    return read(report_[0], &byte, 1) == 1 ? byte : 0;
  }
  int WaitForChild() {
    int status = 0;
    EXPECT_EQ(waitpid(child_, &status, 0), child_);
    return status;
  }

  int report_[2] = {-1, -1};
  pid_t child_ = -1;
};

void Report(int fd, char byte) {
  if (write(fd, &byte, 1) != 1) _exit(97);
}

// The rain as RunDrizel runs it, with a log entry in every frame so that a signal can arrive
// while one is being written, and reports: 'r' once the rain runs with the pointer hidden,
// 'p' when the pointer was shown again after the window closed, 'x' if the run went on past
// EndByStopSignal.
void RainUntilStopped(int fd) {
  Program program;
  StartUp(program, {"--no-welcome", "320", "200", "100"});
  RunFrame(program);
  if (!zolt::headless::SystemPointerShown()) Report(fd, 'r');
  while (RunFrame(program)) zolt::LogError("Frame", "drawn");
  ShutDown(program);
  if (zolt::headless::SystemPointerShown()) Report(fd, 'p');
  zolt::EndByStopSignal();
  Report(fd, 'x');
}

// Every entry in the log whole: the file is the entry repeated, nothing torn.
void ExpectWholeEntries(const std::string& log) {
  const std::string entry = kEntry;
  EXPECT_EQ(log.size() % entry.size(), 0u) << log.size();
  for (std::size_t at = 0; at < log.size(); at += entry.size()) {
    ASSERT_EQ(log.substr(at, entry.size()), entry) << "at " << at;
  }
}

// A stop signal and how the child ends by it: killed by that signal, or exit code 0.
struct StopCase {
  int signalNumber;
  bool killed;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << "signal " << c.signalNumber;
}

void ExpectEnd(int status, const StopCase& c) {
  if (c.killed) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signalNumber);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << "killed by " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

const auto kStopCases =
    ::testing::Values(StopCase{SIGTERM, true}, StopCase{SIGHUP, true}, StopCase{SIGINT, false});

class StopDuringTheRainTest : public StopSignalRunTest,
                              public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopDuringTheRainTest, EndsTheRunCleanlyThenAsTheSignalAsks) {
  const StopCase c = GetParam();
  StartChild(RainUntilStopped);
  ASSERT_EQ(ReadReport(), 'r');
  usleep(50000);  // a few frames, and entries, into the rain
  kill(child_, c.signalNumber);
  EXPECT_EQ(ReadReport(), 'p') << "the pointer was not shown again";
  if (c.killed) {
    EXPECT_EQ(ReadReport(), 0) << "the run went on after the signal's end";
  } else {
    EXPECT_EQ(ReadReport(), 'x');
  }
  ExpectEnd(WaitForChild(), c);
  const std::string log = zolt::test::ReadWholeFile("ZOLT.LOG");
  EXPECT_FALSE(log.empty());
  ExpectWholeEntries(log);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopDuringTheRainTest, kStopCases);

// The whole program, stopped while its Welcome box is up, after an entry was logged.
class StopDuringTheBoxTest : public StopSignalRunTest,
                             public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopDuringTheBoxTest, EndsTheRunAtOnceAsTheSignalAsks) {
  const StopCase c = GetParam();
  StartChild([&c](int fd) {
    zolt::LogError("Frame", "drawn");
    zolt::headless::RaiseSignalDuringNextBox(c.signalNumber);
    RunDrizel({});
    Report(fd, 'x');
  });
  EXPECT_EQ(ReadReport(), 0) << "the run went on after the box";
  ExpectEnd(WaitForChild(), c);
  EXPECT_EQ(zolt::test::ReadWholeFile("ZOLT.LOG"), kEntry);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopDuringTheBoxTest, kStopCases);

// In this process: its temporary folder with the program's files.
using RestartSignalDeathTest = StopSignalRunTest;

// A screen locker sends SIGUSR1 to its saver when the password box closes: in a window of
// another program the rain starts afresh and the run goes on; in a window of its own the signal
// keeps its default action.
TEST_F(RestartSignalDeathTest, StartsTheRainAfreshInASaverWindowOnly) {
  zolt::headless::ResetScript();
  Program program;
  StartUp(program, {"--window-id", "0x1c00007"});
  const auto fresh = [&program] {
    for (const RainColumn& column : program.rain.columns) {
      if (column.offset != 0.0) return false;
      for (int i = 0; i <= column.LastCell(); ++i) {
        if (column.Cell(i).shade != 0) return false;
      }
    }
    return true;
  };
  for (int frame = 0; frame < 40 && fresh(); ++frame) RunFrame(program);
  ASSERT_FALSE(fresh());
  raise(SIGUSR1);
  EXPECT_TRUE(RunFrame(program));
  EXPECT_TRUE(fresh());
  RunFrame(program);
  EXPECT_FALSE(fresh());
  ShutDown(program);

  EXPECT_EXIT(
      {
        signal(SIGUSR1, SIG_DFL);
        StartUp(program, {"--no-welcome", "320", "200"});
        RunFrame(program);
        raise(SIGUSR1);
        RunFrame(program);
      },
      ::testing::KilledBySignal(SIGUSR1), "");
}

}  // namespace
}  // namespace drizel
