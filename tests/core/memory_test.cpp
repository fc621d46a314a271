/*
 * Checks the counted heap: MemAlloc and MemFree keep allocatedMemory equal to the summed BlockSize
 * of the blocks held, and a failed request leaves a null handle and a log entry. Tests compare the
 * total with its value at their start, or set it by hand to come near its limit. They force
 * failures by swapping the allocator through SetReallocateFunction. Both the total and the
 * allocator belong to the whole process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/memory.h"
#include "platform/headless/script.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

// The log is compared as a whole with this one line, so a second entry for the same failure would
// be noticed too.
constexpr char kMemoryErrorEntry[] =
    "Error MEMORY ERROR ! Not enough memory to run this application !\r\n";

// Fails every request while installed.
void* FailingReallocate(void*, std::size_t) {
  return nullptr;
}

class MemoryTest : public test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // Other code may already hold memory, so the tests look at the change since this point and not
    // at the total itself.
    start_ = allocatedMemory;
    headless::ClearShownBoxes();
  }
  int32_t Held() const { return allocatedMemory - start_; }

 private:
  int32_t start_ = 0;
};

TEST_F(MemoryTest, NewBlockCountsTheAllocatorsFigureAndFreeCancelsIt) {
  void* block = nullptr;
  MemAlloc(block, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(BlockSize(block), 100);
  EXPECT_EQ(Held(), BlockSize(block));
  MemFree(block);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(Held(), 0);
  MemFree(block);  // a null handle is left alone
  EXPECT_EQ(Held(), 0);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(MemoryTest, ZeroBytesGiveACountedSmallestBlock) {
  void* block = nullptr;
  MemAlloc(block, 0);
  // The C library may answer a request for 0 bytes with null. Here null has to mean failure, so
  // even an empty request must give a block.
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Held(), BlockSize(block));  // the allocator's figure, 0 under some checkers
  MemFree(block);
  EXPECT_EQ(Held(), 0);
}

TEST_F(MemoryTest, ResizeKeepsContentsAndTheTotalMatchesTheBlocksHeld) {
  void* block = nullptr;
  void* other = nullptr;
  MemAlloc(block, 16);
  MemAlloc(other, 40);
  std::memcpy(block, "0123456789abcdef", 16);
  MemAlloc(block, 5000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "0123456789abcdef", 16), 0);
  // A resize replaces the block's old figure by the new one. Adding the new figure alone would
  // leave a remainder after both frees.
  EXPECT_EQ(Held(), BlockSize(block) + BlockSize(other));
  MemAlloc(block, 8);
  EXPECT_EQ(std::memcmp(block, "01234567", 8), 0);
  EXPECT_EQ(Held(), BlockSize(block) + BlockSize(other));
  MemFree(block);
  MemFree(other);
  EXPECT_EQ(Held(), 0);
}

TEST_F(MemoryTest, FailedRequestLogsOnceAndLeavesANullHandle) {
  const ReallocateFunction previous = SetReallocateFunction(FailingReallocate);
  void* block = nullptr;
  MemAlloc(block, 64);
  SetReallocateFunction(previous);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), kMemoryErrorEntry);
  // The failure goes to the log only; no box is shown.
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

TEST_F(MemoryTest, FailedResizeReleasesTheOldBlockAndItsCount) {
  void* block = nullptr;
  MemAlloc(block, 64);
  // Installed after the first request, so that only the resize fails.
  const ReallocateFunction previous = SetReallocateFunction(FailingReallocate);
  MemAlloc(block, 128);
  SetReallocateFunction(previous);
  // A failed realloc leaves the old block alive. As the caller's handle becomes null, MemAlloc has
  // to free that block itself, or nobody could.
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), kMemoryErrorEntry);
}

// Converted to an unsigned size, -1 would be the largest request possible, so it must end like any
// other failure.
TEST_F(MemoryTest, NegativeSizeIsAFailedRequest) {
  void* block = nullptr;
  MemAlloc(block, -1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(Held(), 0);
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), kMemoryErrorEntry);
}

// Hands out 64 bytes more than asked and counts the requests, so a block's figure can pass
// what the caller asked for.
int generousRequests = 0;
// The counter tells a request that was refused beforehand from one whose block was obtained and
// then given back.
void* GenerousReallocate(void* block, std::size_t size) {
  ++generousRequests;
  return std::realloc(block, size + 64);
}

// The counter is 32-bit: with the total a little below 2^31 - 1, a request whose block
// would pass it fails as any failed request does, and one that could never fit is not even
// handed to the allocator, so no gigabytes are obtained only to be refused.
TEST_F(MemoryTest, RequestThatWouldPassTheLargestTotalFails) {
  const int32_t saved = allocatedMemory;
  constexpr int32_t kRoom = 1000;
  struct Case {
    int32_t size;
    bool granted;
    int requests;
  };
  // With room for 1000 bytes, 800 + 64 fits. 937 fits as asked, but its block has at least 937 +
  // 64 = 1001 bytes. 1001 cannot fit at all, so the allocator is not called.
  const Case cases[] = {
      {kRoom - 200, true, 1},
      {kRoom - 63, false, 1},  // fits as asked, but its figure does not
      {kRoom + 1, false, 0},
      {INT32_MAX, false, 0},
  };
  const ReallocateFunction previous = SetReallocateFunction(GenerousReallocate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::filesystem::remove("ZOLT.LOG");
    generousRequests = 0;
    allocatedMemory = INT32_MAX - kRoom;
    void* block = nullptr;
    MemAlloc(block, c.size);
    EXPECT_EQ(generousRequests, c.requests);
    EXPECT_EQ(block != nullptr, c.granted);
    // A refused request leaves a null block, whose size must count as 0 for the total to stay
    // where it was.
    EXPECT_EQ(allocatedMemory, INT32_MAX - kRoom + BlockSize(block));
    EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), c.granted ? "" : kMemoryErrorEntry);
    // Freed while the total still includes the block, before the next round sets it anew.
    MemFree(block);
  }
  SetReallocateFunction(previous);
  allocatedMemory = saved;
}

TEST_F(MemoryTest, ResizeThatWouldPassTheLargestTotalReleasesTheBlock) {
  const int32_t saved = allocatedMemory;
  void* block = nullptr;
  MemAlloc(block, 64);
  const int32_t figure = BlockSize(block);
  allocatedMemory = INT32_MAX - 100;
  // The total already includes the old block, so only the growth counts: at least 101 bytes where
  // 100 are left. The old block is then released and its figure comes off.
  MemAlloc(block, figure + 101);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(allocatedMemory, INT32_MAX - 100 - figure);
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), kMemoryErrorEntry);
  allocatedMemory = saved;
}

TEST(LeakReportText, GivesBytesKilobytesAndMegabytesRoundedHalfToEven) {
  struct Case {
    int32_t total;
    const char* line;
  };
  // Exact halves go to the even number: 1536 bytes are 1.5 KB and give 2, but 2560 are 2.5 KB and
  // also give 2. Likewise half a megabyte gives 0 MB and one and a half give 2.
  const Case cases[] = {
      {1048576, "1048576 BYTES   or   1024 KB   or   1 MB"},
      {524288, "524288 BYTES   or   512 KB   or   0 MB"},
      {1572864, "1572864 BYTES   or   1536 KB   or   2 MB"},
      {1536, "1536 BYTES   or   2 KB   or   0 MB"},
      {2560, "2560 BYTES   or   2 KB   or   0 MB"},
      {70000, "70000 BYTES   or   68 KB   or   0 MB"},
      {2621440, "2621440 BYTES   or   2560 KB   or   2 MB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeakReportText(c.total),
              std::string("There is still some allocated memory left !\r\r") + c.line);
  }
}

TEST_F(MemoryTest, ReportLeaksShowsTheBoxOnlyWhileMemoryIsHeld) {
  const int32_t saved = allocatedMemory;
  allocatedMemory = 0;
  ReportLeaks();
  // A total below zero is treated like zero and brings no box.
  allocatedMemory = -5;
  ReportLeaks();
  EXPECT_TRUE(headless::ShownBoxes().empty());

  allocatedMemory = 70000;
  ReportLeaks();
  // Restored before the assertion, which leaves the test at once when it fails.
  allocatedMemory = saved;
  ASSERT_EQ(headless::ShownBoxes().size(), 1u);
  const headless::ShownBox& box = headless::ShownBoxes()[0];
  EXPECT_EQ(box.caption, "MEMORY MANAGEMENT ERROR !");
  EXPECT_EQ(box.text, LeakReportText(70000));
  EXPECT_EQ(box.style, 0x4030u);
}

}  // namespace
}  // namespace zolt
