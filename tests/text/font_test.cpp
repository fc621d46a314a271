#include "text/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/memory.h"
#include "files/load_file.h"
#include "support/temp_dir.h"
#include "text_fixture.h"
#include "tools/bgf/archive_writer.h"

namespace zolt {
namespace {

// A working directory of its own, and the font table and settings put back afterwards.
class FontLoading : public test::InTempDir {
 private:
  test::TextState state_;
};

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
  return bytes;
}

// True when the table holds exactly these bytes (a plain bool keeps a failure's output short).
bool TableHolds(const std::string& bytes) {
  return bytes.size() == kFontTableSize && std::memcmp(fontTable, bytes.data(), bytes.size()) == 0;
}

TEST_F(FontLoading, LoadsAWholeFileAndGivesItsMemoryBack) {
  const std::string font = Pattern(kFontTableSize, 1);
  test::WriteWholeFile("Fonts.fnt", font);
  const int32_t before = allocatedMemory;
  LoadFont("Fonts.fnt");
  EXPECT_EQ(allocatedMemory, before);
  EXPECT_TRUE(TableHolds(font));
  EXPECT_EQ(textScale, 1);  // the settings are not touched
}

TEST_F(FontLoading, ShorterFileReplacesOnlyItsLeadingBytes) {
  const std::string first = Pattern(kFontTableSize, 1);
  const std::string second = Pattern(2048, 2);
  test::WriteWholeFile("first.fnt", first);
  test::WriteWholeFile("second.fnt", second);
  test::WriteWholeFile("empty.fnt", "");
  LoadFont("first.fnt");
  LoadFont("second.fnt");
  EXPECT_TRUE(TableHolds(second + first.substr(2048)));
  LoadFont("empty.fnt");
  EXPECT_TRUE(TableHolds(second + first.substr(2048)));
}

TEST_F(FontLoading, LongerFileFillsTheTableAndTheRestIsIgnored) {
  const std::string font = Pattern(4000, 3);
  test::WriteWholeFile("long.fnt", font);
  const int32_t before = allocatedMemory;
  LoadFont("long.fnt");
  EXPECT_TRUE(TableHolds(font.substr(0, kFontTableSize)));
  EXPECT_EQ(allocatedMemory, before);
}

// Writes the log to standard error as the run ends, so that the death test can see it.
void ShowLogAtExit() {
  std::atexit([] { std::cerr << test::ReadWholeFile("ZOLT.LOG"); });
}

TEST_F(FontLoading, MissingFileEndsTheRunAfterTheLoadersLogEntry) {
  EXPECT_EXIT(
      {
        ShowLogAtExit();
        LoadFont("missing.fnt");
      },
      ::testing::ExitedWithCode(103), "missing.fnt(.|\n)*Error I/O ERROR .*File : missing.fnt\r\n");
}

TEST_F(FontLoading, LoadsTheFontMemberOfABigfile) {
  const std::string font = Pattern(kFontTableSize, 4);
  // The reader looks names up in capitals, which is how archives store them.
  test::WriteWholeFile("data.bgf", bgf::BuildArchive({{"OTHER.DAT", Pattern(100, 5)},
                                                      {"FONTS.FNT", font},
                                                      {"LAST.DAT", Pattern(10, 6)}}));
  const int32_t before = allocatedMemory;
  LoadFontFromBigfile("data.bgf");
  EXPECT_EQ(allocatedMemory, before);
  EXPECT_TRUE(TableHolds(font));
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), "");
}

// The failure entries are the file loader's own; the font loader adds none and keeps the
// table and the memory count as they were.
TEST_F(FontLoading, BigfileFailuresAreLoggedByTheLoaderAndLeaveTheTable) {
  test::WriteWholeFile("nofont.bgf", bgf::BuildArchive({{"OTHER.DAT", Pattern(100, 5)}}));
  const std::string loaded = Pattern(kFontTableSize, 7);
  test::WriteWholeFile("Fonts.fnt", loaded);
  LoadFont("Fonts.fnt");
  for (const std::string archive : {"missing.bgf", "nofont.bgf"}) {
    SCOPED_TRACE(archive);
    std::remove("ZOLT.LOG");
    void* block = nullptr;
    LoadSubFile("Fonts.fnt", archive, block);
    MemFree(block);
    const std::string loaderLog = test::ReadWholeFile("ZOLT.LOG");
    ASSERT_NE(loaderLog.find("Error I/O ERROR "), std::string::npos);

    std::remove("ZOLT.LOG");
    const int32_t before = allocatedMemory;
    LoadFontFromBigfile(archive);
    EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"), loaderLog);
    EXPECT_EQ(allocatedMemory, before);
    EXPECT_TRUE(TableHolds(loaded));
  }
}

}  // namespace
}  // namespace zolt
