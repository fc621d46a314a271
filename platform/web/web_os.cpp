#include <algorithm>
#include <cstdint>

#include "platform/os.h"
#include "platform/web/web_page.h"

namespace zolt::platform::web {

namespace {

constexpr uint32_t kLongestToneMilliseconds = 10000;

// The periodic timer, worked out from the page's clock: period k has passed once start + k
// periods have gone by; the event is posted while more periods have passed than were reset
// away. A wait lets the page have its turn until the next period ends.
struct PeriodicTimer {
  bool eventExists = false;
  bool running = false;
  double start = 0;   // milliseconds on the page's clock
  double period = 0;  // milliseconds
  int64_t periodsReset = 0;
  bool postedWhenStopped = false;

  int64_t PeriodsPassed() const {
    return static_cast<int64_t>((emscripten_get_now() - start) / period);
  }
  bool Posted() const { return running ? PeriodsPassed() > periodsReset : postedWhenStopped; }
};

PeriodicTimer timer;

// The page wakes a waiting program on the display's next frame where the period is no
// shorter than the display's, which keeps the frames in step with the screen; shorter
// periods, or a page that has not measured its display yet, take a timer.
bool WaitsForAnimationFrames(double period) {
  const double display = zolt_web_animation_period();
  return display > 0 && period >= display;
}

}  // namespace

}  // namespace zolt::platform::web

namespace zolt::platform {

using web::timer;

bool QueryMillisecondCounter(uint32_t& milliseconds) {
  milliseconds = static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
  zolt_web_wait_until(emscripten_get_now() + milliseconds, 0);
  web::NotePageTurn();
}

bool CreateTimerEvent() {
  timer = {};
  timer.eventExists = true;
  return true;
}

void CloseTimerEvent() {
  timer = {};
}

bool StartPeriodicTimer(int32_t periodMicroseconds) {
  if (!timer.eventExists || periodMicroseconds <= 0) return false;
  timer.running = true;
  timer.start = emscripten_get_now();
  timer.period = periodMicroseconds / 1000.0;
  timer.periodsReset = 0;
  return true;
}

void StopPeriodicTimer() {
  if (!timer.running) return;
  timer.postedWhenStopped = timer.Posted();
  timer.running = false;
}

bool WaitTimerEvent() {
  if (!timer.eventExists) return false;
  if (timer.Posted()) return true;
  if (!timer.running) return false;  // nothing could ever post it
  const double due = timer.start + timer.period * static_cast<double>(timer.periodsReset + 1);
  zolt_web_wait_until(due, web::WaitsForAnimationFrames(timer.period) ? 1 : 0);
  web::NotePageTurn();
  return true;
}

void ResetTimerEvent() {
  if (timer.running) timer.periodsReset = std::max(timer.periodsReset, timer.PeriodsPassed());
  timer.postedWhenStopped = false;
}

// A page's script has no priority of its own to lower: the browser runs it between the
// page's other work.
void SetIdlePriority() {}

// Silent until the page has had a key press or a click: browsers allow sound only then.
void Beep(uint32_t frequency, uint32_t durationMilliseconds) {
  if (frequency == 0 || durationMilliseconds == 0) return;
  zolt_web_beep(frequency, std::min(durationMilliseconds, web::kLongestToneMilliseconds));
}

}  // namespace zolt::platform
