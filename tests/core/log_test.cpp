#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/log.h"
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

using LogDeathTest = test::InTempDir;

TEST_F(LogDeathTest, DirectoryInTheLogsPlaceEndsTheRunWith103) {
  std::filesystem::create_directory("ZOLT.LOG");
  EXPECT_EXIT(LogError("T", "x"), ::testing::ExitedWithCode(103), "ZOLT\\.LOG");
}

TEST_F(LogDeathTest, WriteThatCannotCompleteEndsTheRunWith101) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::filesystem::create_symlink("/dev/full", "ZOLT.LOG");
  EXPECT_EXIT(LogError("T", "x"), ::testing::ExitedWithCode(101), "disk write error.*ZOLT\\.LOG");
}

TEST_F(LogDeathTest, UnwritableDirectoryEndsTheRunWith103) {
  if (geteuid() == 0) GTEST_SKIP() << "root may create files in any directory";
  std::filesystem::create_directory("locked");
  std::filesystem::permissions(
      "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::current_path("locked");
  EXPECT_EXIT(LogError("T", "x"), ::testing::ExitedWithCode(103), "file not open");
  std::filesystem::current_path("..");
  std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace zolt
