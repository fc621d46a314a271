/*
 * Checks what SIGINT, SIGTERM and SIGHUP do to a run with an open display. A raised signal is held
 * until PumpMessages turns it into a close request, while one that arrives during a message box,
 * or a second one before the pump, ends the process at once. After the loop EndByStopSignal ends
 * the process by a SIGTERM or SIGHUP but returns after a SIGINT.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "core/dialogs.h"
#include "display/present.h"
#include "display/window.h"
#include "display_fixture.h"

namespace zolt {
namespace {

class StopSignalTest : public test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    headless::CatchStopSignalsInQueue(true);
    fullScreenOverlay = true;
    OpenDisplay(640, 480);
    headless::ClearShownBoxes();
  }
};
using StopSignalDeathTest = StopSignalTest;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

TEST_F(StopSignalDeathTest, AnInterruptDuringABoxEndsTheRunAsTheCloseButtonDoes) {
  EXPECT_EXIT(
      {
        headless::RaiseSignalDuringNextBox(SIGINT);
        InfoBox("Welcome", "press Return");
        std::exit(99);  // not reached: the box would have trapped the run
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StopSignalDeathTest, ATerminationOrHangUpDuringABoxEndsTheRunByThatSignal) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          headless::RaiseSignalDuringNextBox(signalNumber);
          InfoBox("Welcome", "press Return");
          std::exit(99);
        },
        ::testing::KilledBySignal(signalNumber), "")
        << "signal " << signalNumber;
  }
}

TEST_F(StopSignalDeathTest, AfterTheCloseATerminationOrHangUpEndsTheProcessByItself) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    // The exit codes tell failures apart: 98 means that the pump did not stop the loop, 99 that
    // EndByStopSignal returned.
    EXPECT_EXIT(
        {
          std::raise(signalNumber);
          PumpMessages();
          if (running) std::exit(98);
          CloseDisplay();
          EndByStopSignal();
          std::exit(99);
        },
        ::testing::KilledBySignal(signalNumber), "")
        << "signal " << signalNumber;
  }
  // A signal still held at the end counts as well, whatever was taken before it.
  EXPECT_EXIT(
      {
        std::raise(SIGINT);
        PumpMessages();
        std::raise(SIGTERM);
        EndByStopSignal();
        std::exit(99);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// Runs in the test process itself, so an EndByStopSignal that did not return would end the whole
// test program.
TEST_F(StopSignalTest, AfterAnInterruptTheRunEndsAsUsual) {
  std::raise(SIGINT);
  PumpMessages();
  EXPECT_FALSE(running);
  EndByStopSignal();  // returns: the program's own exit code stands
}

TEST_F(StopSignalTest, DuringTheRainIsACloseRequest) {
  // The pump must take each signal before the next is raised, since a second one still waiting
  // would kill the process.
  for (const int signalNumber : kStopSignals) {
    running = true;
    std::raise(signalNumber);
    EXPECT_TRUE(running) << "nothing changes until the pump";
    PumpMessages();
    EXPECT_FALSE(running) << "signal " << signalNumber;
    running = true;
    PumpMessages();
    EXPECT_TRUE(running) << "the request was taken once";
  }
}

TEST_F(StopSignalDeathTest, ASecondSignalBeforeThePumpActsAsTheSignalItself) {
  EXPECT_EXIT(
      {
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        std::exit(99);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace zolt
