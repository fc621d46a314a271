#include "platform/shared_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace zolt::platform {
namespace {

// The mode of the segment as the kernel lists it (with SHM_DEST, 01000, once it is marked
// for removal); -1 when the segment is not listed.
int ListedMode(int id) {
  std::ifstream list("/proc/sysvipc/shm");
  std::string line;
  std::getline(list, line);  // the heading
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    long key = 0, shmid = 0;
    std::string perms;
    fields >> key >> shmid >> perms;
    if (shmid == id) return std::stoi(perms, nullptr, 8);
  }
  return -1;
}

TEST(SharedSegment, IsTheUsersAloneAndMarkedForRemovalFromTheStart) {
  SharedSegment segment;
  ASSERT_TRUE(CreateSharedSegment(4096, segment));
  ASSERT_NE(segment.address, nullptr);
  static_cast<char*>(segment.address)[4095] = 1;  // the whole size can be written
  // 0600 and SHM_DEST: no other user can attach it, and it cannot outlive its holders.
  EXPECT_EQ(ListedMode(segment.id), 01600);
  const int id = segment.id;
  ReleaseSharedSegment(segment);
  EXPECT_EQ(segment.address, nullptr);
  EXPECT_EQ(ListedMode(id), -1) << "the segment stayed after its only holder let go";
}

TEST(SharedSegment, ASizeTheSystemCannotGiveLeavesNothing) {
  SharedSegment segment;
  EXPECT_FALSE(CreateSharedSegment(static_cast<std::size_t>(-1) / 2, segment));
  EXPECT_EQ(segment.address, nullptr);
  EXPECT_EQ(segment.id, -1);
}

}  // namespace
}  // namespace zolt::platform
