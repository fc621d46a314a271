#include <poll.h>
#include <sched.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/os.h"

namespace zolt::platform {

namespace {

// The periodic timer is a timerfd: it becomes readable once a period has expired and its
// read returns and clears the number of expirations, which is the event's reset.
int timerDescriptor = -1;
bool timerArmed = false;

bool ArmTimer(int32_t periodMicroseconds) {
  const time_t seconds = periodMicroseconds / 1000000;
  const long nanoseconds = static_cast<long>(periodMicroseconds % 1000000) * 1000L;
  itimerspec timing{};
  timing.it_interval = {seconds, nanoseconds};
  timing.it_value = timing.it_interval;
  return timerfd_settime(timerDescriptor, 0, &timing, nullptr) == 0;
}

// Waits until the timer is readable; `milliseconds` -1 waits without limit.
bool PollTimer(int milliseconds) {
  pollfd entry{timerDescriptor, POLLIN, 0};
  for (;;) {
    const int ready = poll(&entry, 1, milliseconds);
    if (ready > 0) return (entry.revents & POLLIN) != 0;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

bool QueryMillisecondCounter(uint32_t& milliseconds) {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
  const uint64_t total =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  milliseconds = static_cast<uint32_t>(total);  // wraps as a 32-bit counter does
  return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

bool CreateTimerEvent() {
  CloseTimerEvent();
  timerDescriptor = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  return timerDescriptor >= 0;
}

void CloseTimerEvent() {
  if (timerDescriptor >= 0) close(timerDescriptor);
  timerDescriptor = -1;
  timerArmed = false;
}

bool StartPeriodicTimer(int32_t periodMicroseconds) {
  if (timerDescriptor < 0 || periodMicroseconds <= 0) return false;
  timerArmed = ArmTimer(periodMicroseconds);
  return timerArmed;
}

void StopPeriodicTimer() {
  if (timerDescriptor < 0) return;
  itimerspec stopped{};
  timerfd_settime(timerDescriptor, 0, &stopped, nullptr);
  timerArmed = false;
}

bool WaitTimerEvent() {
  if (timerDescriptor < 0) return false;
  // A stopped timer posts nothing more: only an expiration already there ends the wait.
  return PollTimer(timerArmed ? -1 : 0);
}

void ResetTimerEvent() {
  if (timerDescriptor < 0) return;
  uint64_t expirations = 0;
  [[maybe_unused]] const ssize_t bytes = read(timerDescriptor, &expirations, sizeof expirations);
}

void SetIdlePriority() {
  sched_param parameters{};
  sched_setscheduler(0, SCHED_IDLE, &parameters);  // the calling thread
}

}  // namespace zolt::platform
