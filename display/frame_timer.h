// The frame timer: paces the main loop at a number of frames per second, either by a
// periodic system timer whose event the loop waits on or by sleeping in 1 ms steps until a
// deadline, or not at all; and measures the achieved rate.
#pragma once

#include <cstdint>

namespace zolt {

extern bool useSystemTimer;     // method: system timer (true, at start) or polling
extern bool pacingOn;           // pacing is active; false at start
extern bool timerRunning;       // a system timer and its event exist; false at start
extern uint32_t framePeriod;    // polling period in ms: 1000 div rate; 0 at start
extern uint32_t frameDeadline;  // tick at which the next polled frame is due; 0 at start
extern uint32_t fpsReference;   // tick of the last measurement or of the last SetFrameRate
extern uint32_t frameCount;     // frames counted for FramesPerSecond
extern uint32_t startTicks;     // subtracted from the millisecond counter by Ticks; 0 at start

// Puts the timer into its initial state. StartLibrary calls it.
void StartFrameTimer();

// Starts, changes (rate > 0) or stops (rate 0) pacing with the method useSystemTimer selects.
// Stopping also selects the polling method.
void SetFrameRate(int32_t rate);
// Returns when the next frame may start: at the next tick of the system timer, after the
// polling deadline, or at once when pacing is off. Polled deadlines lie a period apart, so
// the rate asked for is kept; after a wait more than a period late they start again from
// the end of that wait.
void WaitFrame();
// Frames per second since the previous measurement (or since SetFrameRate).
double FramesPerSecond();
// Sleeps for the given number of milliseconds.
void PauseMs(uint32_t milliseconds);
// Waits for one tick of the system timer, then stops it.
void WaitTickAndStop();
// The system's millisecond counter minus startTicks; 0 when the counter cannot be read.
uint32_t Ticks();
// Makes the current millisecond counter the origin of Ticks; when the counter cannot be read
// it says so on standard output and leaves startTicks alone.
void SetStartTicks();

// The steps of the system-timer method, in the order their platform calls are made.
// Starts a periodic timer of SystemTimerMicroseconds(rate) posting a new event.
void StartSystemTimer(int32_t rate);
// Stops the timer and closes its event, also when none runs.
void StopSystemTimer();
// Waits for the event and resets it; false at once when no timer runs or the wait fails.
bool WaitTimerTick();
// Waits for one tick of a running timer and stops it, then starts one for the new rate.
void RestartSystemTimer(int32_t rate);

// Period of the system timer: 1000 / rate rounded to the nearest integer, halves to even,
// the rate taken as a 16-bit value; 0 for a rate of 0.
int16_t SystemTimerPeriod(int32_t rate);
// The period that the system timer runs at: 1000000 / rate microseconds, rounded, the rate
// taken as a 16-bit value (so 60 a second are 60 and not the 58.8 of whole milliseconds); not
// positive, and the timer not started, for a rate of 0 or below.
int32_t SystemTimerMicroseconds(int32_t rate);
// Period of the polling method: 1000 div rate in unsigned 32-bit arithmetic; 0 for 0. The
// deadlines carry what the division leaves, so they keep the rate itself on average.
uint32_t PollingPeriod(int32_t rate);

}  // namespace zolt
