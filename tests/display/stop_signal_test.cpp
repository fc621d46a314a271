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

TEST_F(StopSignalDeathTest, DuringABoxEndsTheRunAsTheCloseButtonDoes) {
  for (const int signalNumber : kStopSignals) {
    EXPECT_EXIT(
        {
          headless::RaiseSignalDuringNextBox(signalNumber);
          InfoBox("Welcome", "press Return");
          std::exit(99);  // not reached: the box would have trapped the run
        },
        ::testing::ExitedWithCode(0), "")
        << "signal " << signalNumber;
  }
}

TEST_F(StopSignalTest, DuringTheRainIsACloseRequest) {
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
