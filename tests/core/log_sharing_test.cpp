#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"

// The log among other users and other copies of the program: links and folders of others,
// copies that log at once, and the file-size limit.
namespace zolt {
namespace {

using LogSharingTest = test::InTempDir;

// The children fork without starting the program again, so what they leave in the working
// directory is there for the test to read.
class LogSharingDeathTest : public test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  void TearDown() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InTempDir::TearDown();
  }
};

constexpr char kTitle[] = "I/O ERROR";
constexpr char kText[] = "File access denied !\rFile : Arrow.spr";
constexpr uid_t kOtherUser = 65533;

// The log goes only into a file of its own name, in a folder of the user's: a link could send
// the entries into another of the user's files, and another user's folder lets that user put
// anything under the log's name at any moment.
TEST_F(LogSharingDeathTest, LinkOrFolderOfAnotherUserEndsTheRunWith103AndSaysWhy) {
  namespace fs = std::filesystem;
  test::WriteWholeFile("notes.txt", "notes\n");
  fs::create_directory("theirs");
  if (chown("theirs", kOtherUser, kOtherUser) != 0) GTEST_SKIP() << "not root";
  fs::create_directory("mine");
  fs::create_symlink("../notes.txt", "mine/ZOLT.LOG");
  const struct {
    const char* log;
    const char* why;
  } cases[] = {
      {"mine/ZOLT.LOG", "it is a link, which is not followed"},
      {"theirs/ZOLT.LOG", "its folder theirs belongs to another user \\(user id 65533\\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    SetLogPath(c.log);
    EXPECT_EXIT(LogError(kTitle, kText), ::testing::ExitedWithCode(103),
                std::string("zolt: file not open on \"") + c.log + "\" \\(exit code 103\\); " +
                    c.why + "\n$");
  }
  SetLogPath(logFileName);
  EXPECT_EQ(test::ReadWholeFile("notes.txt"), "notes\n");
  EXPECT_TRUE(fs::is_empty("theirs"));
}

// Copies of a program that log at the same moment into a log that is not there yet all keep
// their entries: the file is created by an appending open, never truncated.
TEST_F(LogSharingTest, CopiesThatStartTogetherKeepEachOthersEntries) {
  constexpr int kCopies = 8;
  for (int round = 0; round < 20; ++round) {
    std::filesystem::remove("ZOLT.LOG");
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
      const pid_t child = fork();
      if (child == 0) {
        close(start[1]);
        char go = 0;
        // Blocks until the parent closes its end: every copy logs at once.
        [[maybe_unused]] const ssize_t ignored = read(start[0], &go, 1);
        LogError("T", "copy " + std::to_string(copy));
        std::_Exit(0);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) waitpid(child, nullptr, 0);
    const std::string log = test::ReadWholeFile("ZOLT.LOG");
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), kCopies) << "round " << round << ":\n"
                                                                 << log;
  }
}

// Sets this process's file-size limit (as ulimit -f does) to that many bytes.
void LimitFileSize(rlim_t bytes) {
  const struct rlimit limit = {bytes, bytes};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// Over the file-size limit the write fails instead of killing the process: the run ends
// with 101 and the reason, and the part of the entry that fitted is cut off again.
TEST_F(LogSharingDeathTest, FileSizeLimitEndsTheRunWith101AndCutsTheTornEntryOff) {
  const std::string earlier = std::string(1000, 'e') + "\r\n";
  test::WriteWholeFile("ZOLT.LOG", earlier);
  EXPECT_EXIT(
      {
        LimitFileSize(earlier.size() + 10);
        LogError(kTitle, kText);
      },
      ::testing::ExitedWithCode(101),
      "not logged: Error I/O ERROR File access denied !\nFile : Arrow\\.spr\nzolt: disk write "
      "error on \"ZOLT\\.LOG\" \\(exit code 101\\); it would pass the file-size limit of this "
      "process \\(ulimit "
      "-f\\)\n$");
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), earlier);
}

}  // namespace
}  // namespace zolt
