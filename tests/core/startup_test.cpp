/*
 * Checks what start-up leaves behind: sine and cosine tables indexed by whole degrees from 0 to
 * 360, a processor check that logs only a failure, and a memory counter at zero. The log is looked
 * for by a relative name, so those tests depend on the working directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/memory.h"
#include "core/startup.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

TEST(TrigTables, ExactValuesWhereFloatsHaveThem) {
  EXPECT_EQ(sinTable[0], 0.0f);
  EXPECT_EQ(cosTable[0], 1.0f);
  EXPECT_EQ(sinTable[30], 0.5f);
  EXPECT_EQ(cosTable[60], 0.5f);
  EXPECT_EQ(sinTable[90], 1.0f);
  EXPECT_EQ(cosTable[180], -1.0f);
  EXPECT_EQ(sinTable[270], -1.0f);
  EXPECT_EQ(cosTable[360], 1.0f);
}

TEST(TrigTables, AccumulatedAngleLeavesTinyValuesWhereExactArithmeticGivesZero) {
  for (float value : {cosTable[90], sinTable[180], cosTable[270], sinTable[360]}) {
    EXPECT_NE(value, 0.0f);
    // Converting each angle to radians directly in double would leave at most about 2.4e-16, so
    // this lower bound holds only for an angle with accumulated rounding error.
    EXPECT_GT(std::fabs(value), 1e-15f);
    EXPECT_LT(std::fabs(value), 1e-13f);
  }
}

TEST(TrigTables, OtherEntriesAreTheNearestFloatsToTheExactValues) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int degree = 0; degree <= 360; ++degree) {
    if (degree % 90 == 0) continue;  // the tiny values above, and the exact ones
    const long double angle = degree * pi / 180.0L;
    EXPECT_EQ(sinTable[degree], static_cast<float>(std::sin(angle))) << degree;
    EXPECT_EQ(cosTable[degree], static_cast<float>(std::cos(angle))) << degree;
  }
}

using StartupTest = test::InTempDir;

TEST_F(StartupTest, ThisProcessorPassesTheCheckAndNothingIsLogged) {
  EXPECT_TRUE(ProcessorHasMmx());
  StartCore();
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(StartupTest, MissingFacilityIsLoggedAndStartUpGoesOn) {
  CheckProcessor(false);
  // The whole file is compared, so a second entry would fail too.
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"),
            "Error HARDWARE ERROR ! Your CPU does not support the MMX technology !\r\n");
}

TEST(Startup, NoMemoryIsHeldRightAfterStartUp) {
  EXPECT_EQ(allocatedMemory, 0);
}

}  // namespace
}  // namespace zolt
