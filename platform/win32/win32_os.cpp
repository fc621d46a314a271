// The operating system's services on Windows: the performance counter for the clock, and the
// periodic timer as a thread that waits on a waitable timer for each period's end, counted
// from the timer's start so that periods of any number of microseconds keep their exact
// average, and posts a manual-reset event that stays set until reset.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/os.h"

namespace zolt::platform {

namespace {

// Periods of waitable timers and the system's sleeps are in units of 100 ns.
constexpr int64_t kTicksPerMicrosecond = 10;

struct PeriodicTimer {
  HANDLE event = nullptr;  // posted at each period's end, until reset
  HANDLE stop = nullptr;   // ends the thread
  std::thread thread;
  bool running = false;
};

PeriodicTimer timer;

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    return static_cast<int64_t>(value.QuadPart);
  }();
  return frequency;
}

int64_t NowInMicroseconds() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const int64_t frequency = CounterFrequency();
  return now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency;
}

// The timer's thread: the n-th period ends n periods after the start, however late the one
// before was posted.
void PostEachPeriod(int32_t periodMicroseconds, HANDLE event, HANDLE stop) {
  HANDLE waiter = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  if (waiter == nullptr) return;
  const int64_t start = NowInMicroseconds();
  for (int64_t period = 1;; ++period) {
    const int64_t remaining = start + period * periodMicroseconds - NowInMicroseconds();
    if (remaining > 0) {
      LARGE_INTEGER due{};
      due.QuadPart = -remaining * kTicksPerMicrosecond;  // negative: relative to now
      SetWaitableTimer(waiter, &due, 0, nullptr, nullptr, FALSE);
      const HANDLE waits[] = {stop, waiter};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) break;
    } else if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) {
      break;
    }
    SetEvent(event);
  }
  CloseHandle(waiter);
}

// The system's timers tick every 15.6 ms unless a program asks for finer ones while it needs
// them.
class FineTimerResolution {
 public:
  FineTimerResolution() { timeBeginPeriod(1); }
  ~FineTimerResolution() { timeEndPeriod(1); }
};

void EnsureFineResolution() {
  static const FineTimerResolution fine;
}

}  // namespace

bool QueryMillisecondCounter(uint32_t& milliseconds) {
  milliseconds = static_cast<uint32_t>(NowInMicroseconds() / 1000);  // wraps as 32 bits do
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
  EnsureFineResolution();
  Sleep(milliseconds);
}

bool CreateTimerEvent() {
  CloseTimerEvent();
  timer.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return timer.event != nullptr;
}

void CloseTimerEvent() {
  StopPeriodicTimer();
  if (timer.event != nullptr) CloseHandle(timer.event);
  timer.event = nullptr;
}

bool StartPeriodicTimer(int32_t periodMicroseconds) {
  if (timer.event == nullptr || periodMicroseconds <= 0) return false;
  StopPeriodicTimer();
  EnsureFineResolution();
  timer.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (timer.stop == nullptr) return false;
  timer.thread = std::thread(PostEachPeriod, periodMicroseconds, timer.event, timer.stop);
  timer.running = true;
  return true;
}

void StopPeriodicTimer() {
  if (!timer.running) return;
  SetEvent(timer.stop);
  timer.thread.join();
  CloseHandle(timer.stop);
  timer.stop = nullptr;
  timer.running = false;
}

bool WaitTimerEvent() {
  if (timer.event == nullptr) return false;
  // A stopped timer posts nothing more: only a post already there ends the wait.
  return WaitForSingleObject(timer.event, timer.running ? INFINITE : 0) == WAIT_OBJECT_0;
}

void ResetTimerEvent() {
  if (timer.event != nullptr) ResetEvent(timer.event);
}

void SetIdlePriority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
}

void Beep(uint32_t frequency, uint32_t durationMilliseconds) {
  // The system's tone waits until it ends: it sounds on a thread of its own.
  std::thread([frequency, durationMilliseconds] {
    ::Beep(frequency, durationMilliseconds);
  }).detach();
}

}  // namespace zolt::platform
