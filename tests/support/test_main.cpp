// Entry of every test program: the library starts once, exactly as a program's main does.
#include <gtest/gtest.h>

#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests run the statement in a fresh process, which keeps the exit paths honest.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
