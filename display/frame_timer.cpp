#include "display/frame_timer.h"

#include <cmath>
#include <cstdio>

#include "platform/os.h"

namespace zolt {

bool useSystemTimer = true;
bool pacingOn = false;
bool timerRunning = false;
uint32_t framePeriod = 0;
uint32_t frameDeadline = 0;
uint32_t fpsReference = 0;
uint32_t frameCount = 0;
uint32_t startTicks = 0;

// What the millisecond period of polling leaves over: the rate it was set for, and the
// thousandths of a millisecond (in units of 1 / rate ms) owed to the next deadlines.
static uint32_t pollingRate = 0;
static uint32_t carriedRemainder = 0;

void StartFrameTimer() {
  framePeriod = 0;
  frameDeadline = 0;
  useSystemTimer = true;
  pacingOn = false;
  timerRunning = false;
  fpsReference = 0;
  frameCount = 0;
  startTicks = 0;
  pollingRate = 0;
  carriedRemainder = 0;
}

int16_t SystemTimerPeriod(int32_t rate) {
  const auto rate16 = static_cast<int16_t>(rate);
  if (rate16 == 0) return 0;
  // nearbyint rounds in the default mode, to nearest with halves to even.
  return static_cast<int16_t>(std::nearbyint(1000.0 / rate16));
}

int32_t SystemTimerMicroseconds(int32_t rate) {
  const auto rate16 = static_cast<int16_t>(rate);
  if (rate16 == 0) return 0;
  return static_cast<int32_t>(std::lround(1e6 / rate16));
}

uint32_t PollingPeriod(int32_t rate) {
  if (rate == 0) return 0;
  return 1000u / static_cast<uint32_t>(rate);
}

// Deadlines follow one another a period apart, so a wait that ends a little late does not
// slow the rate that was asked for; the millisecond that the truncated period loses every
// few frames is carried into the deadlines (at 60 a second they lie 16, 17, 17 ms apart), so
// the rate asked is the rate kept. After a wait that ended more than a whole period late the
// deadlines start again from now, so a slow frame is never followed by a burst of fast ones.
static void NextPolledDeadline(uint32_t now) {
  const uint32_t late = now - frameDeadline;
  if (late > framePeriod) {
    frameDeadline = now + framePeriod;
    carriedRemainder = 0;
    return;
  }
  frameDeadline += framePeriod;
  if (pollingRate == 0) return;
  carriedRemainder += 1000u % pollingRate;
  if (carriedRemainder >= pollingRate) {
    carriedRemainder -= pollingRate;
    ++frameDeadline;
  }
}

void StartSystemTimer(int32_t rate) {
  platform::CreateTimerEvent();
  // A timer that cannot run (a period of 0 or less) would never post its event and the next
  // wait would never end; without the event every wait fails at once instead.
  if (!platform::StartPeriodicTimer(SystemTimerMicroseconds(rate))) platform::CloseTimerEvent();
  timerRunning = true;
}

void StopSystemTimer() {
  platform::StopPeriodicTimer();
  platform::CloseTimerEvent();
  timerRunning = false;
}

bool WaitTimerTick() {
  if (!timerRunning) return false;
  if (!platform::WaitTimerEvent()) return false;
  // Resetting discards every post that piled up, so a slow frame is never followed by a
  // burst of fast ones.
  platform::ResetTimerEvent();
  return true;
}

void RestartSystemTimer(int32_t rate) {
  if (timerRunning && WaitTimerTick()) StopSystemTimer();
  StartSystemTimer(rate);
}

void SetFrameRate(int32_t rate) {
  if (rate == 0) {
    pacingOn = false;
    useSystemTimer = false;
    StopSystemTimer();
    return;
  }
  if (useSystemTimer) {
    RestartSystemTimer(rate);
  } else {
    // A system timer still running from an earlier selection is left alone; the next switch
    // back replaces it through RestartSystemTimer.
    framePeriod = PollingPeriod(rate);
    frameDeadline = Ticks() + framePeriod;
    pollingRate = static_cast<uint32_t>(rate);
    carriedRemainder = 0;
  }
  fpsReference = Ticks();
  frameCount = static_cast<uint32_t>(rate);
  pacingOn = true;
}

void WaitFrame() {
  if (pacingOn && !useSystemTimer) {
    uint32_t before;
    do {
      before = Ticks();
      platform::SleepMilliseconds(1);
    } while (before < frameDeadline);
    NextPolledDeadline(Ticks());
  } else if (useSystemTimer) {
    if (WaitTimerTick()) ++frameCount;
  }
}

double FramesPerSecond() {
  const uint32_t now = Ticks() + 1;
  uint32_t elapsed = now - fpsReference;
  if (elapsed == 0) elapsed = 1;  // a second measurement within the same millisecond
  const double result = static_cast<double>(frameCount * 1000u) / elapsed;
  frameCount = 1;
  fpsReference = now;
  return result;
}

void PauseMs(uint32_t milliseconds) {
  platform::SleepMilliseconds(milliseconds);
}

void WaitTickAndStop() {
  WaitTimerTick();
  StopSystemTimer();
}

uint32_t Ticks() {
  uint32_t counter = 0;
  if (!platform::QueryMillisecondCounter(counter)) return 0;
  return counter - startTicks;
}

void SetStartTicks() {
  uint32_t counter = 0;
  if (!platform::QueryMillisecondCounter(counter)) {
    std::printf("Could not set StartupTicks!!!\n");
    return;
  }
  startTicks = counter;
}

}  // namespace zolt
