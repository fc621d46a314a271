// Entry of the benchmark programs: the library starts first, as in any program.
#include <benchmark/benchmark.h>

#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
