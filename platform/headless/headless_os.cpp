/*
 * Serves the program's clock, sleeps, periodic timer and beeps from scripted state, and records
 * the calls for a test to read. Everything timed goes through Now(), which gives either the steady
 * clock or a virtual time. No thread runs the timer: whether its event is posted is worked out
 * from Now() at the moment of asking. The event must be created before the timer starts, and a
 * wait leaves it posted until ResetTimerEvent.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/headless/reset.h"
#include "platform/headless/script.h"
#include "platform/os.h"

namespace zolt::headless {

namespace {

using Microseconds = std::chrono::microseconds;

// The clock: real time, or a virtual time that moves only when the program sleeps or waits.
struct ClockState {
  bool isVirtual = false;
  int64_t virtualNow = 0;  // microseconds
  // In microseconds, added to every virtual sleep; real sleeps and timer waits don't use it.
  int64_t sleepOvershoot = 0;
};

ClockState clockState;

int64_t Now() {
  if (clockState.isVirtual) return clockState.virtualNow;
  return std::chrono::duration_cast<Microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Lets time pass until `until` (microseconds on the clock).
void PassTimeUntil(int64_t until) {
  if (clockState.isVirtual) {
    // The maximum keeps the virtual clock from running backwards when the moment has already gone
    // by.
    clockState.virtualNow = std::max(clockState.virtualNow, until);
    return;
  }
  const int64_t now = Now();
  if (until > now) std::this_thread::sleep_for(Microseconds(until - now));
}

// The periodic timer, worked out from the clock: period k has passed once start + k periods
// have gone by; the event is posted while more periods have passed than were reset away.
struct PeriodicTimer {
  bool eventExists = false;
  bool running = false;
  int64_t start = 0;   // microseconds
  int64_t period = 0;  // microseconds
  int64_t periodsReset = 0;
  // The event's state frozen at the stop, so that a period that passed before it can still satisfy
  // a later wait.
  bool postedWhenStopped = false;

  // Divides by the period, so it may be called only while running: StartPeriodicTimer refuses
  // periods of zero or less. With start 0 and period 10000, a clock at 25000 gives 2.
  int64_t PeriodsPassed() const { return (Now() - start) / period; }
  bool Posted() const { return running ? PeriodsPassed() > periodsReset : postedWhenStopped; }
};

struct OsState {
  bool failCounter = false;
  std::optional<uint32_t> heldCounter;
  PeriodicTimer timer;
  std::vector<TimerCall> timerCalls;
  int32_t sleeps = 0;
  uint64_t slept = 0;
  std::vector<Tone> beeps;
  bool idlePriority = false;
};

OsState state;

void Record(TimerOperation operation, int32_t period = 0) {
  state.timerCalls.push_back({operation, period});
}

}  // namespace

void ResetOsScript() {
  state = OsState{};
  clockState = ClockState{};
}

void UseVirtualClock(bool on) {
  // Switching on starts from zero, but switching on again while on keeps the time reached.
  if (on && !clockState.isVirtual) clockState.virtualNow = 0;
  clockState.isVirtual = on;
}

void SetSleepOvershoot(uint32_t microseconds) {
  clockState.sleepOvershoot = microseconds;
}

uint64_t ClockMicroseconds() {
  return static_cast<uint64_t>(Now());
}

void FailMillisecondCounter(bool fail) {
  state.failCounter = fail;
}

void HoldMillisecondCounter(uint32_t value) {
  state.heldCounter = value;
}

void ReleaseMillisecondCounter() {
  state.heldCounter.reset();
}

const std::vector<TimerCall>& TimerCalls() {
  return state.timerCalls;
}

int32_t SleepCount() {
  return state.sleeps;
}

uint64_t SleptMilliseconds() {
  return state.slept;
}

const std::vector<Tone>& Beeps() {
  return state.beeps;
}

bool IdlePriorityRequested() {
  return state.idlePriority;
}

}  // namespace zolt::headless

namespace zolt::platform {

using headless::state;
using headless::TimerOperation;

bool QueryMillisecondCounter(uint32_t& milliseconds) {
  // A scripted failure wins over a held value, and leaves the caller's variable untouched.
  if (state.failCounter) return false;
  if (state.heldCounter) {
    milliseconds = *state.heldCounter;
    return true;
  }
  milliseconds = static_cast<uint32_t>(headless::Now() / 1000);  // wraps as a 32-bit counter does
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
  ++state.sleeps;
  state.slept += milliseconds;
  if (headless::clockState.isVirtual) {
    // With an overshoot of 500, a sleep of 10 ms moves the clock by 10500 microseconds, while the
    // slept total grows by 10.
    headless::clockState.virtualNow +=
        int64_t{milliseconds} * 1000 + headless::clockState.sleepOvershoot;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

bool CreateTimerEvent() {
  headless::Record(TimerOperation::kCreate);
  state.timer = {};
  state.timer.eventExists = true;
  return true;
}

void CloseTimerEvent() {
  headless::Record(TimerOperation::kClose);
  state.timer = {};
}

bool StartPeriodicTimer(int32_t periodMicroseconds) {
  headless::Record(TimerOperation::kStart, periodMicroseconds);
  // Refused starts are in the record too, since it is written first.
  if (!state.timer.eventExists || periodMicroseconds <= 0) return false;
  state.timer.running = true;
  state.timer.start = headless::Now();
  state.timer.period = periodMicroseconds;
  state.timer.periodsReset = 0;
  return true;
}

void StopPeriodicTimer() {
  headless::Record(TimerOperation::kStop);
  if (!state.timer.running) return;
  // Must come before running is cleared: afterwards Posted() would just return the old
  // postedWhenStopped.
  state.timer.postedWhenStopped = state.timer.Posted();
  state.timer.running = false;
}

bool WaitTimerEvent() {
  headless::Record(TimerOperation::kWait);
  headless::PeriodicTimer& timer = state.timer;
  if (!timer.eventExists) return false;
  if (timer.Posted()) return true;
  if (!timer.running) return false;  // nothing could ever post it
  // The end of the first period not yet reset away: with start 0, period 10000 and periodsReset 2,
  // time passes until 30000.
  headless::PassTimeUntil(timer.start + timer.period * (timer.periodsReset + 1));
  return true;
}

void ResetTimerEvent() {
  headless::Record(TimerOperation::kReset);
  headless::PeriodicTimer& timer = state.timer;
  // Takes away all periods passed so far, so several missed ones count as one post: at 35000 with
  // period 10000, periodsReset becomes 3 and the next post comes at 40000.
  if (timer.running) timer.periodsReset = std::max(timer.periodsReset, timer.PeriodsPassed());
  timer.postedWhenStopped = false;
}

void SetIdlePriority() {
  state.idlePriority = true;
}

void Beep(uint32_t frequency, uint32_t durationMilliseconds) {
  state.beeps.push_back({frequency, durationMilliseconds});
}

}  // namespace zolt::platform
