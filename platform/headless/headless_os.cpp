#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/headless/reset.h"
#include "platform/headless/script.h"
#include "platform/os.h"

namespace zolt::headless {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// The periodic timer, worked out from the clock: period k has passed once start + k periods
// have gone by; the event is posted while more periods have passed than were reset away.
struct PeriodicTimer {
  bool eventExists = false;
  bool running = false;
  Clock::time_point start;
  Milliseconds period{0};
  int64_t periodsReset = 0;
  bool postedWhenStopped = false;

  int64_t PeriodsPassed() const { return (Clock::now() - start) / period; }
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
  if (state.failCounter) return false;
  if (state.heldCounter) {
    milliseconds = *state.heldCounter;
    return true;
  }
  const auto now =
      std::chrono::duration_cast<headless::Milliseconds>(headless::Clock::now().time_since_epoch());
  milliseconds = static_cast<uint32_t>(now.count());  // wraps as a 32-bit counter does
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
  ++state.sleeps;
  state.slept += milliseconds;
  std::this_thread::sleep_for(headless::Milliseconds(milliseconds));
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

bool StartPeriodicTimer(int32_t periodMilliseconds) {
  headless::Record(TimerOperation::kStart, periodMilliseconds);
  if (!state.timer.eventExists || periodMilliseconds <= 0) return false;
  state.timer.running = true;
  state.timer.start = headless::Clock::now();
  state.timer.period = headless::Milliseconds(periodMilliseconds);
  state.timer.periodsReset = 0;
  return true;
}

void StopPeriodicTimer() {
  headless::Record(TimerOperation::kStop);
  if (!state.timer.running) return;
  state.timer.postedWhenStopped = state.timer.Posted();
  state.timer.running = false;
}

bool WaitTimerEvent() {
  headless::Record(TimerOperation::kWait);
  headless::PeriodicTimer& timer = state.timer;
  if (!timer.eventExists) return false;
  if (timer.Posted()) return true;
  if (!timer.running) return false;  // nothing could ever post it
  std::this_thread::sleep_until(timer.start + timer.period * (timer.periodsReset + 1));
  return true;
}

void ResetTimerEvent() {
  headless::Record(TimerOperation::kReset);
  headless::PeriodicTimer& timer = state.timer;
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
