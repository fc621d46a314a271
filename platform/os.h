// The operating system's services that the frame timer and the program use: a millisecond
// counter, a sleep, one periodic timer (with a period in microseconds) with an event to wait on,
// the idle priority and a short tone. A back end supplies them all.
#pragma once

#include <cstdint>

namespace zolt::platform {

// Reads the system's millisecond counter; false when it cannot be read.
bool QueryMillisecondCounter(uint32_t& milliseconds);
// Sleeps for at least the given number of milliseconds.
void SleepMilliseconds(uint32_t milliseconds);

// The periodic timer's event: it is posted once per period while the timer runs and stays
// posted until reset, however many periods pass. Creating the event replaces an earlier one.
bool CreateTimerEvent();
void CloseTimerEvent();
// Starts posting the event every period microseconds; false when no event exists or the
// period is not positive.
bool StartPeriodicTimer(int32_t periodMicroseconds);
void StopPeriodicTimer();
// Waits without limit until the event is posted; false at once when no event exists or no
// timer could ever post it.
bool WaitTimerEvent();
// Clears the event, with every post that has piled up.
void ResetTimerEvent();

// Lowers the calling thread to the class that runs only when nothing else wants to.
void SetIdlePriority();
// Sounds a tone of the frequency in Hz for the duration in milliseconds without waiting for
// it to end; silent when there is no sound device.
void Beep(uint32_t frequency, uint32_t durationMilliseconds);

}  // namespace zolt::platform
