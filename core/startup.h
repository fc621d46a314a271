// The graphics core's start-up: the processor check, the sine and cosine tables, the
// allocator's behaviour and the pointer's first state.
#pragma once

#include <cstdint>

namespace zolt {

// Sine and cosine of whole degrees 0 to 360, from an angle accumulated step by step.
extern float sinTable[361];
extern float cosTable[361];

// Runs the core's start-up steps in order. StartLibrary calls it; programs call that.
void StartCore();

// True when the processor offers CPUID and reports the 64-bit packed-integer facility.
bool ProcessorHasMmx();
// Logs the hardware error when the facility is missing; start-up goes on either way.
void CheckProcessor(bool hasFacility);
// Fills sinTable and cosTable.
void FillTrigTables();

}  // namespace zolt
