#include "platform/processor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zolt::platform {
namespace {

TEST(CappedCpuPath, ANamedPathOnlyLowersTheProcessorsPath) {
  struct Case {
    CpuPath processor;
    const char* value;
    CpuPath expected;
  };
  const Case cases[] = {
      {CpuPath::kAvx2, nullptr, CpuPath::kAvx2},  {CpuPath::kAvx2, "plain", CpuPath::kPlain},
      {CpuPath::kAvx2, "SSE2", CpuPath::kSse2},   {CpuPath::kAvx2, "avx2", CpuPath::kAvx2},
      {CpuPath::kSse2, "avx2", CpuPath::kSse2},   {CpuPath::kPlain, "sse2", CpuPath::kPlain},
      {CpuPath::kAvx2, "", CpuPath::kAvx2},       {CpuPath::kAvx2, "neon", CpuPath::kAvx2},
      {CpuPath::kAvx2, "plain ", CpuPath::kAvx2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CappedCpuPath(c.processor, c.value), c.expected)
        << CpuPathName(c.processor) << " " << (c.value != nullptr ? c.value : "(unset)");
  }
}

// The test command runs the unit tests again with ZOLT_CPU_PATH set: this is where a run that
// was asked for the plain path and still took a vector one would show.
TEST(CpuPathLimit, IsTheProcessorsPathCappedByTheEnvironment) {
  EXPECT_EQ(CpuPathLimit(), CappedCpuPath(ProcessorCpuPath(), std::getenv("ZOLT_CPU_PATH")));
  EXPECT_EQ(ActiveCpuPath(), CpuPathLimit());
#if defined(__x86_64__)
  EXPECT_GE(ProcessorCpuPath(), CpuPath::kSse2);  // part of every x86-64 processor
#endif
}

TEST(ScopedCpuPath, ChoosesAPathUpToTheLimitAndGivesTheOneBeforeBack) {
  const CpuPath limit = CpuPathLimit();
  {
    const ScopedCpuPath plain(CpuPath::kPlain);
    EXPECT_EQ(ActiveCpuPath(), CpuPath::kPlain);
    {
      const ScopedCpuPath widest(CpuPath::kAvx2);
      EXPECT_EQ(ActiveCpuPath(), limit);  // never above what this run may take
      EXPECT_EQ(CpuPathRuns(CpuPath::kAvx2), limit == CpuPath::kAvx2);
    }
    EXPECT_EQ(ActiveCpuPath(), CpuPath::kPlain);
  }
  EXPECT_EQ(ActiveCpuPath(), limit);
}

constexpr int kPlain = 1, kAvx2 = 3;
const CpuPathTable<int> table({&kPlain, nullptr, &kAvx2});  // no SSE2 entry

TEST(CpuPathTable, TakesTheWidestEntryAtOrBelowThePath) {
  EXPECT_EQ(&table.AtOrBelow(CpuPath::kPlain), &kPlain);
  EXPECT_EQ(&table.AtOrBelow(CpuPath::kSse2), &kPlain);
  EXPECT_EQ(&table.AtOrBelow(CpuPath::kAvx2), &kAvx2);
  EXPECT_EQ(table.Own(CpuPath::kSse2), nullptr);
  EXPECT_EQ(table.Own(CpuPath::kPlain), &kPlain);
  EXPECT_EQ(table.Own(CpuPath::kAvx2), CpuPathRuns(CpuPath::kAvx2) ? &kAvx2 : nullptr);
  for (CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
    const ScopedCpuPath scope(path);
    EXPECT_EQ(&table.Active(), &table.AtOrBelow(ActiveCpuPath())) << CpuPathName(path);
  }
  const ScopedCpuPath plain(CpuPath::kPlain);
  EXPECT_EQ(&table.Active(), &kPlain);
}

}  // namespace
}  // namespace zolt::platform
