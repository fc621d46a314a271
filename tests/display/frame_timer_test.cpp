#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "display/frame_timer.h"
#include "display_fixture.h"

namespace zolt {
namespace {

using headless::TimerCall;
using headless::TimerOperation;
using Clock = std::chrono::steady_clock;

// Seconds that the call takes.
template <typename Call>
double SecondsOf(Call call) {
  const Clock::time_point start = Clock::now();
  call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class FrameTimerTest : public test::DisplayTest {};

TEST_F(FrameTimerTest, StartsWithTheSystemTimerSelectedAndPacingOff) {
  useSystemTimer = false;
  pacingOn = true;
  framePeriod = 7;
  frameDeadline = 9;
  StartFrameTimer();
  EXPECT_TRUE(useSystemTimer);
  EXPECT_FALSE(pacingOn);
  EXPECT_FALSE(timerRunning);
  EXPECT_EQ(framePeriod, 0u);
  EXPECT_EQ(frameDeadline, 0u);
}

TEST(FramePeriods, TimerRoundsHalvesToEvenWhilePollingTruncates) {
  struct Case {
    int32_t rate;
    int16_t timer;
    uint32_t polling;
  };
  const Case cases[] = {
      {25, 40, 40},  {30, 33, 33}, {7, 143, 142},   {60, 17, 16},        {16, 62, 62},
      {80, 12, 12},  {400, 2, 2},  {1000, 1, 1},    {1500, 1, 0},        {2000, 0, 0},
      {-40, -25, 0}, {0, 0, 0},    {1, 1000, 1000}, {65536 + 25, 40, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTimerPeriod(c.rate), c.timer) << c.rate;
    EXPECT_EQ(PollingPeriod(c.rate), c.polling) << c.rate;
  }
}

TEST_F(FrameTimerTest, TenFramesAt25TakeAboutFourTenthsOfASecondByEitherMethod) {
  for (bool systemTimer : {true, false}) {
    useSystemTimer = systemTimer;
    const double seconds = SecondsOf([] {
      SetFrameRate(25);
      for (int frame = 0; frame < 10; ++frame) WaitFrame();
    });
    EXPECT_GE(seconds, 0.36) << systemTimer;
    EXPECT_LE(seconds, 1.0) << systemTimer;
    EXPECT_TRUE(pacingOn);
    SetFrameRate(0);
  }
}

TEST_F(FrameTimerTest, PollingWaitsForTheDeadlineInOneMillisecondSleeps) {
  useSystemTimer = false;
  SetFrameRate(25);
  EXPECT_EQ(framePeriod, 40u);
  const double seconds = SecondsOf([] { WaitFrame(); });
  // However long each sleep really takes on a busy machine, every one asks for 1 ms and
  // together they last until the deadline.
  EXPECT_GE(seconds, 0.039);
  EXPECT_GE(headless::SleepCount(), 1);
  EXPECT_EQ(headless::SleptMilliseconds(), uint64_t(headless::SleepCount()));
  EXPECT_TRUE(headless::TimerCalls().empty());
}

TEST_F(FrameTimerTest, UnpacedFramesReturnAtOnce) {
  SetFrameRate(0);
  EXPECT_FALSE(pacingOn);
  EXPECT_FALSE(useSystemTimer);  // turning pacing off selects polling
  const double seconds = SecondsOf([] {
    for (int frame = 0; frame < 1000; ++frame) WaitFrame();
  });
  EXPECT_LT(seconds, 0.05);
  EXPECT_EQ(headless::SleepCount(), 0);
}

TEST_F(FrameTimerTest, ASecondRateWithTheSystemTimerWaitsForATickOfTheFirst) {
  SetFrameRate(25);
  EXPECT_TRUE(timerRunning);
  const double seconds = SecondsOf([] { SetFrameRate(25); });
  EXPECT_GE(seconds, 0.025);
  EXPECT_LE(seconds, 1.0);
  const std::vector<TimerCall> expected = {
      {TimerOperation::kCreate}, {TimerOperation::kStart, 40}, {TimerOperation::kWait},
      {TimerOperation::kReset},  {TimerOperation::kStop},      {TimerOperation::kClose},
      {TimerOperation::kCreate}, {TimerOperation::kStart, 40},
  };
  EXPECT_EQ(headless::TimerCalls(), expected);
}

TEST_F(FrameTimerTest, ATimerLeftRunningDuringPollingIsReplacedOnTheWayBack) {
  SetFrameRate(25);
  useSystemTimer = false;
  SetFrameRate(30);
  EXPECT_TRUE(timerRunning);
  EXPECT_EQ(framePeriod, 33u);
  EXPECT_EQ(headless::TimerCalls().size(), 2u);  // polling leaves the timer alone
  useSystemTimer = true;
  SetFrameRate(7);
  const std::vector<TimerCall> tail(headless::TimerCalls().begin() + 2,
                                    headless::TimerCalls().end());
  const std::vector<TimerCall> expected = {
      {TimerOperation::kWait},  {TimerOperation::kReset},  {TimerOperation::kStop},
      {TimerOperation::kClose}, {TimerOperation::kCreate}, {TimerOperation::kStart, 143},
  };
  EXPECT_EQ(tail, expected);
}

TEST_F(FrameTimerTest, RateZeroStopsTheTimer) {
  SetFrameRate(25);
  SetFrameRate(0);
  EXPECT_FALSE(timerRunning);
  EXPECT_EQ(headless::TimerCalls().back(), TimerCall{TimerOperation::kClose});
  const double seconds = SecondsOf([] { WaitFrame(); });
  EXPECT_LT(seconds, 0.02);
}

TEST_F(FrameTimerTest, RatesAbove1000PollBySleepingOnceAFrame) {
  useSystemTimer = false;
  SetFrameRate(1500);
  EXPECT_EQ(framePeriod, 0u);
  for (int frame = 0; frame < 5; ++frame) WaitFrame();
  EXPECT_EQ(headless::SleepCount(), 5);
}

TEST_F(FrameTimerTest, ATimerThatCannotRunLeavesTheLoopUnpacedInsteadOfStuck) {
  SetFrameRate(2000);  // a period of 0
  EXPECT_TRUE(timerRunning);
  EXPECT_TRUE(pacingOn);
  const double seconds = SecondsOf([] {
    for (int frame = 0; frame < 10; ++frame) WaitFrame();
  });
  EXPECT_LT(seconds, 0.05);
  EXPECT_EQ(headless::TimerCalls()[1], (TimerCall{TimerOperation::kStart, 0}));
  EXPECT_EQ(headless::TimerCalls()[2], TimerCall{TimerOperation::kClose});
}

TEST_F(FrameTimerTest, FramesPerSecondCountsFromTheRateThatSetFrameRateSeeds) {
  headless::HoldMillisecondCounter(1000);
  SetFrameRate(25);
  for (int frame = 0; frame < 25; ++frame) WaitFrame();  // one second of system-timer ticks
  headless::HoldMillisecondCounter(1999);
  EXPECT_DOUBLE_EQ(FramesPerSecond(), 50.0);  // 25 seeded + 25 counted, over 1000 ms
  EXPECT_EQ(frameCount, 1u);
  EXPECT_EQ(fpsReference, 2000u);
  // A second measurement in the same millisecond counts it as one.
  EXPECT_DOUBLE_EQ(FramesPerSecond(), 1000.0);
}

TEST_F(FrameTimerTest, TicksCountFromStartTicksAndAreZeroWhenTheCounterFails) {
  headless::HoldMillisecondCounter(5000);
  EXPECT_EQ(Ticks(), 5000u);
  SetStartTicks();
  headless::HoldMillisecondCounter(5250);
  EXPECT_EQ(Ticks(), 250u);
  headless::HoldMillisecondCounter(10);
  EXPECT_EQ(Ticks(), 4294962306u);  // unsigned, as the counter wraps

  headless::FailMillisecondCounter(true);
  EXPECT_EQ(Ticks(), 0u);
  ::testing::internal::CaptureStdout();
  SetStartTicks();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Could not set StartupTicks!!!\n");
  EXPECT_EQ(startTicks, 5000u);
}

TEST_F(FrameTimerTest, PauseMsSleepsThatLong) {
  const double seconds = SecondsOf([] { PauseMs(30); });
  EXPECT_GE(seconds, 0.029);
  EXPECT_EQ(headless::SleptMilliseconds(), 30u);
}

TEST_F(FrameTimerTest, WaitTickAndStopWaitsForATickThenStops) {
  SetFrameRate(25);
  const double seconds = SecondsOf([] { WaitTickAndStop(); });
  EXPECT_GE(seconds, 0.025);
  EXPECT_FALSE(timerRunning);
  const std::vector<TimerCall> tail(headless::TimerCalls().end() - 4, headless::TimerCalls().end());
  const std::vector<TimerCall> expected = {{TimerOperation::kWait},
                                           {TimerOperation::kReset},
                                           {TimerOperation::kStop},
                                           {TimerOperation::kClose}};
  EXPECT_EQ(tail, expected);
}

}  // namespace
}  // namespace zolt
