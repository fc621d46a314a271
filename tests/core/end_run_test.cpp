#include "core/end_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace zolt {
namespace {

void SayExitHandlersRan() {
  std::fputs("exit handlers ran\n", stderr);
}

// The message reaches standard error as it is, and only EndRun runs the exit handlers.
TEST(EndRunDeathTest, WritesTheMessageAndEndsWithTheCode) {
  const auto endWith = [](bool atOnce) {
    std::atexit(SayExitHandlersRan);
    if (atOnce) EndRunAtOnce(7, "first line\nsecond line\n");
    EndRun(7, "first line\nsecond line\n");
  };
  EXPECT_EXIT(endWith(false), ::testing::ExitedWithCode(7),
              "^first line\nsecond line\nexit handlers ran\n$");
  EXPECT_EXIT(endWith(true), ::testing::ExitedWithCode(7), "^first line\nsecond line\n$");
}

}  // namespace
}  // namespace zolt
