#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "files/load_file.h"
#include "files/search_path.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using LogTest = test::InTempDir;

TEST_F(LogTest, FirstEntryCreatesTheFileAndLaterOnesAppend) {
  LogError("HARDWARE ERROR !", "Your CPU does not support the MMX technology !");
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"),
            "Error HARDWARE ERROR ! Your CPU does not support the MMX technology !\r\n");
  LogError("A", "two\rlines");
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"),
            "Error HARDWARE ERROR ! Your CPU does not support the MMX technology !\r\n"
            "Error A two\rlines\r\n");
}

TEST_F(LogTest, KeepsTheEntriesOfEarlierRuns) {
  test::WriteWholeFile("ZOLT.LOG", "old entry\r\n");
  LogError("T", "x");
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), "old entry\r\nError T x\r\n");
}

TEST_F(LogTest, CutsTitleAndTextTo255CharactersEach) {
  const std::string title(300, 't');
  const std::string text(300, 'x');
  LogError(title, text);
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"),
            "Error " + std::string(255, 't') + " " + std::string(255, 'x') + "\r\n");
}

TEST_F(LogTest, DisplayValueLineHasTextBlankAndSignedNumber) {
  LogDisplayValue("pitch", 1280);
  LogDisplayValue(std::string(260, 'v'), -7);
  EXPECT_EQ(test::ReadWholeFile("ZOLT_BP.LOG"),
            "pitch 1280\r\n" + std::string(255, 'v') + " -7\r\n");
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(LogTest, FileExistsIgnoresDirectories) {
  EXPECT_FALSE(FileExists("nothing"));
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(FileExists("folder"));
  test::WriteWholeFile("file", "");
  EXPECT_TRUE(FileExists("file"));
}

// The children fork without starting the program again, so what they leave in the working
// directory (or on a small file system mounted here) is there for the test to read.
class LogDeathTest : public test::InTempDir {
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

// What standard error must show when the log cannot take LogError(kTitle, kText): the entry
// with its CR as a line end, then the failure naming the log.
constexpr char kTitle[] = "I/O ERROR";
constexpr char kText[] = "File access denied !\rFile : Arrow.spr";
std::string LostEntryPattern(const std::string& failure) {
  return "not logged: Error I/O ERROR File access denied !\nFile : Arrow\\.spr\n"
         "zolt: " +
         failure + " on \"ZOLT\\.LOG\"";
}

TEST_F(LogDeathTest, NameThatIsNoRegularFileEndsTheRunWith103AndShowsTheEntry) {
  for (const test::NotARegularFile& kind : test::NotRegularFiles()) {
    SCOPED_TRACE(kind.kind);
    kind.make("ZOLT.LOG");
    EXPECT_EXIT(
        {
          const test::HangGuard guard;
          LogError(kTitle, kText);
        },
        ::testing::ExitedWithCode(103), LostEntryPattern("file not open"));
    std::filesystem::remove("ZOLT.LOG");
  }
}

TEST_F(LogDeathTest, LogThatTheUserMayNotWriteEndsTheRunWith103AndShowsTheEntry) {
  namespace fs = std::filesystem;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // A read-only log, then no log in a folder the user may not write.
  test::WriteWholeFile("ZOLT.LOG", "old entry\r\n");
  fs::permissions("ZOLT.LOG", readOnly);
  fs::create_directory("locked");
  fs::permissions(
      "locked", readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  // Both folders are the user's own, so that what refuses the entry is the missing right.
  if (!test::GiveToUnprivilegedUser(".") || !test::GiveToUnprivilegedUser("locked")) {
    GTEST_SKIP() << "not root";
  }
  for (const char* folder : {".", "locked"}) {
    SCOPED_TRACE(folder);
    EXPECT_EXIT(
        {
          test::GiveUpRootRights();
          fs::current_path(folder);
          LogError(kTitle, kText);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(103), LostEntryPattern("file not open"));
  }
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), "old entry\r\n");
  fs::permissions("locked", fs::perms::owner_all);
}

TEST_F(LogDeathTest, FullDiskEndsTheRunWith101AndCutsTheTornEntryOff) {
  test::SmallFileSystem disk("disk", 16);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  std::filesystem::current_path("disk");
  // The earlier entries end 20 bytes before a page boundary, so the new entry is written in
  // part before the disk is full.
  const std::string earlier = std::string(4074, 'e') + "\r\n";
  test::WriteWholeFile("ZOLT.LOG", earlier);
  test::FillUp("filler");
  EXPECT_EXIT(LogError(kTitle, kText), ::testing::ExitedWithCode(101),
              LostEntryPattern("disk write error"));
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), earlier);
  std::filesystem::current_path(directory_);
}

// A failure that ends the run anyway keeps its own exit code and line when the log cannot take
// its entry: the entry reaches standard error, then the missing file and where it was looked
// for, with 103, also on a full disk.
TEST_F(LogDeathTest, AnEntryBeforeTheEndReachesStandardErrorWhenTheLogIsLost) {
  test::SmallFileSystem disk("disk", 16);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  dataFolders = {"/nowhere/drizel"};
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full disk" : "a folder named ZOLT.LOG");
    std::filesystem::current_path(full ? "disk" : ".");
    if (full) {
      test::FillUp("filler");
    } else {
      std::filesystem::create_directory("ZOLT.LOG");
    }
    void* block = nullptr;
    EXPECT_EXIT(LoadFile("Arrow.spr", block), ::testing::ExitedWithCode(103),
                "^zolt: not logged: Error I/O ERROR File access denied !  \\(read or open\\)\n"
                "(.*\n)+File : Arrow\\.spr\n"
                "zolt: the log \"ZOLT\\.LOG\" took no entry: " +
                    std::string(full ? "No space left on device" : "it is a folder") +
                    "\n"
                    "zolt: file not open on \"Arrow\\.spr\" \\(exit code 103\\); searched the "
                    "current directory, \"/nowhere/drizel\"\n$");
    std::filesystem::current_path(directory_);
  }
  dataFolders.clear();
}

}  // namespace
}  // namespace zolt
