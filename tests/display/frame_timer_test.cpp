#include <gtest/gtest.h>

#include "display/frame_timer.h"
#include "display_fixture.h"

namespace zolt {
namespace {

using headless::TimerCall;
using headless::TimerOperation;

// Microseconds that the call takes on the headless clock.
template <typename Call>
uint64_t MicrosecondsOf(Call call) {
  const uint64_t start = headless::ClockMicroseconds();
  call();
  return headless::ClockMicroseconds() - start;
}

// On the virtual clock: time passes only while the timer sleeps or waits, exactly that long.
class FrameTimerTest : public test::DisplayTest {
 protected:
  void SetUp() override {
    test::DisplayTest::SetUp();
    headless::UseVirtualClock(true);
  }
};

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

// The millisecond periods are what the functions report; the timer itself runs in
// microseconds.
TEST(FramePeriods, TimerRoundsHalvesToEvenWhilePollingTruncates) {
  struct Case {
    int32_t rate;
    int16_t timer;
    uint32_t polling;
    int32_t microseconds;
  };
  const Case cases[] = {
      {25, 40, 40, 40'000}, {30, 33, 33, 33'333},       {7, 143, 142, 142'857},
      {60, 17, 16, 16'667}, {144, 7, 6, 6'944},         {16, 62, 62, 62'500},
      {80, 12, 12, 12'500}, {400, 2, 2, 2'500},         {1000, 1, 1, 1'000},
      {1500, 1, 0, 667},    {2000, 0, 0, 500},          {-40, -25, 0, -25'000},
      {0, 0, 0, 0},         {1, 1000, 1000, 1'000'000}, {65536 + 25, 40, 0, 40'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTimerPeriod(c.rate), c.timer) << c.rate;
    EXPECT_EQ(PollingPeriod(c.rate), c.polling) << c.rate;
    EXPECT_EQ(SystemTimerMicroseconds(c.rate), c.microseconds) << c.rate;
  }
}

// The timer's ticks come every 40 ms. Polling sleeps until a tick taken before a sleep has
// reached the deadline, so each wait ends 1 ms after it; the next deadline is still 40 ms
// after the last.
TEST_F(FrameTimerTest, TenFramesAt25TakeFourTenthsOfASecondByEitherMethod) {
  for (const bool systemTimer : {true, false}) {
    useSystemTimer = systemTimer;
    const uint64_t microseconds = MicrosecondsOf([] {
      SetFrameRate(25);
      for (int frame = 0; frame < 10; ++frame) WaitFrame();
    });
    EXPECT_EQ(microseconds, systemTimer ? 400'000u : 401'000u) << systemTimer;
    EXPECT_TRUE(pacingOn);
    SetFrameRate(0);
  }
}

// Rates whose period is no whole number of milliseconds are kept too: the timer runs in
// microseconds and the polled deadlines carry the remainder of 1000 div rate.
TEST_F(FrameTimerTest, SixtyAndOneHundredFortyFourAreKeptWithinHalfAPercentByEitherMethod) {
  for (const int32_t rate : {60, 144}) {
    for (const bool systemTimer : {true, false}) {
      useSystemTimer = systemTimer;
      SetFrameRate(rate);
      const int frames = rate * 10;
      const uint64_t microseconds = MicrosecondsOf([frames] {
        for (int frame = 0; frame < frames; ++frame) WaitFrame();
      });
      const double delivered = frames / (microseconds / 1e6);
      EXPECT_NEAR(delivered, rate, rate * 0.005) << rate << (systemTimer ? " timer" : " polling");
      if (!systemTimer) {
        EXPECT_EQ(framePeriod, 1000u / static_cast<uint32_t>(rate));
      }
      SetFrameRate(0);
    }
  }
}

TEST_F(FrameTimerTest, PollingWaitsForTheDeadlineInOneMillisecondSleeps) {
  useSystemTimer = false;
  SetFrameRate(25);
  EXPECT_EQ(framePeriod, 40u);
  EXPECT_EQ(MicrosecondsOf([] { WaitFrame(); }), 41'000u);
  EXPECT_EQ(headless::SleepCount(), 41);
  EXPECT_EQ(headless::SleptMilliseconds(), 41u);
  EXPECT_TRUE(headless::TimerCalls().empty());
}

// Sleeps that each end 1.5 ms late make every wait end up to 2.5 ms past its deadline; the
// deadlines stay 40 ms apart all the same, so 250 frames keep 25 a second.
TEST_F(FrameTimerTest, PollingKeepsTheRateWhenEverySleepOvershoots) {
  headless::SetSleepOvershoot(1500);
  useSystemTimer = false;
  SetFrameRate(25);
  const uint64_t microseconds = MicrosecondsOf([] {
    for (int frame = 0; frame < 250; ++frame) WaitFrame();
  });
  EXPECT_NEAR(250 / (microseconds / 1e6), 25.0, 0.01);
}

// A frame that takes longer than a period is not made up by a burst of short ones: the
// deadlines start again from the end of the late wait.
TEST_F(FrameTimerTest, PollingStartsAgainFromNowAfterAWaitMoreThanAPeriodLate) {
  useSystemTimer = false;
  SetFrameRate(25);
  WaitFrame();   // ends at 41 ms; the next deadline is 80 ms
  PauseMs(100);  // a slow frame: 141 ms
  WaitFrame();   // one sleep: ends at 142 ms, 62 ms late
  EXPECT_EQ(frameDeadline, 182u);
  EXPECT_EQ(MicrosecondsOf([] { WaitFrame(); }), 41'000u);
  // A wait less than a period late keeps the old spacing.
  PauseMs(30);  // 213 ms, deadline 222 ms
  WaitFrame();
  EXPECT_EQ(frameDeadline, 262u);
}

TEST_F(FrameTimerTest, UnpacedFramesReturnAtOnce) {
  SetFrameRate(0);
  EXPECT_FALSE(pacingOn);
  EXPECT_FALSE(useSystemTimer);  // turning pacing off selects polling
  const uint64_t microseconds = MicrosecondsOf([] {
    for (int frame = 0; frame < 1000; ++frame) WaitFrame();
  });
  EXPECT_EQ(microseconds, 0u);
  EXPECT_EQ(headless::SleepCount(), 0);
}

TEST_F(FrameTimerTest, ASecondRateWithTheSystemTimerWaitsForATickOfTheFirst) {
  SetFrameRate(25);
  EXPECT_TRUE(timerRunning);
  EXPECT_EQ(MicrosecondsOf([] { SetFrameRate(25); }), 40'000u);
  const std::vector<TimerCall> expected = {
      {TimerOperation::kCreate}, {TimerOperation::kStart, 40'000}, {TimerOperation::kWait},
      {TimerOperation::kReset},  {TimerOperation::kStop},          {TimerOperation::kClose},
      {TimerOperation::kCreate}, {TimerOperation::kStart, 40'000},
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
      {TimerOperation::kClose}, {TimerOperation::kCreate}, {TimerOperation::kStart, 142'857},
  };
  EXPECT_EQ(tail, expected);
}

TEST_F(FrameTimerTest, RateZeroStopsTheTimer) {
  SetFrameRate(25);
  SetFrameRate(0);
  EXPECT_FALSE(timerRunning);
  EXPECT_EQ(headless::TimerCalls().back(), TimerCall{TimerOperation::kClose});
  EXPECT_EQ(MicrosecondsOf([] { WaitFrame(); }), 0u);
}

TEST_F(FrameTimerTest, RatesAbove1000PollBySleepingOnceAFrame) {
  useSystemTimer = false;
  SetFrameRate(1500);
  EXPECT_EQ(framePeriod, 0u);
  for (int frame = 0; frame < 5; ++frame) WaitFrame();
  EXPECT_EQ(headless::SleepCount(), 5);
}

TEST_F(FrameTimerTest, ATimerThatCannotRunLeavesTheLoopUnpacedInsteadOfStuck) {
  SetFrameRate(-40);  // a negative period
  EXPECT_TRUE(timerRunning);
  EXPECT_TRUE(pacingOn);
  const uint64_t microseconds = MicrosecondsOf([] {
    for (int frame = 0; frame < 10; ++frame) WaitFrame();
  });
  EXPECT_EQ(microseconds, 0u);
  EXPECT_EQ(headless::TimerCalls()[1], (TimerCall{TimerOperation::kStart, -25'000}));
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
  EXPECT_EQ(MicrosecondsOf([] { PauseMs(30); }), 30'000u);
  EXPECT_EQ(headless::SleptMilliseconds(), 30u);
}

TEST_F(FrameTimerTest, WaitTickAndStopWaitsForATickThenStops) {
  SetFrameRate(25);
  EXPECT_EQ(MicrosecondsOf([] { WaitTickAndStop(); }), 40'000u);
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
