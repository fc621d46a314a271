// The program's one random generator.
#pragma once

#include <cstdint>

namespace drizel {

// Seeds the generator from the clock.
void SeedRandom();
// Seeds the generator with a fixed value, for repeatable runs.
void SeedRandom(uint64_t seed);
// A uniform real number in [0, 1).
double RandomReal();
// A uniform integer 0..n-1: the integer part of RandomReal() * n.
int32_t RandomInteger(int32_t n);

}  // namespace drizel
