#include "app/random.h"

#include <chrono>
#include <random>

namespace drizel {

static std::mt19937_64 generator;

void SeedRandom() {
  SeedRandom(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SeedRandom(uint64_t seed) {
  generator.seed(seed);
}

double RandomReal() {
  // The top 53 bits of one draw, so every value is exact and below 1.
  return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

int32_t RandomInteger(int32_t n) {
  return static_cast<int32_t>(RandomReal() * n);
}

}  // namespace drizel
