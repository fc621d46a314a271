#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/glyph_file.h"
#include "app/glyph_sheet.h"
#include "images/pcx_writer.h"
#include "support/temp_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

const std::string kRows =
    ".......\n...#...\n.......\n.......\n.......\n"
    ".......\n.......\n.......\n.......\n.......\n";

TEST(SheetFromGlyphSource, BrokenSourcesNameTheLineOfTheirFault) {
  const std::pair<std::string, const char*> cases[] = {
      {"; only a comment\nhello\n", "mine.txt:2: expected a glyph header"},
      {"@ 0\n" + kRows.substr(0, 24), "mine.txt:4: glyph 0 ends after 3 of 10 rows"},
      {"@ 0\n......\n", "mine.txt:2: a row must be 7 characters"},
      {"@ 0\n..x....\n", "mine.txt:2: a row must be 7 characters"},
      {"@ 100\n" + kRows, "mine.txt:1: glyph number 100 is outside 0..99"},
      {"@ 3\n" + kRows + "\n@ 3\n" + kRows, "mine.txt:13: glyph 3 is given twice"},
      {"; nothing\n\n", "mine.txt: no glyph in it"},
  };
  for (const auto& [text, error] : cases) {
    zolt::Image sheet;
    std::string found;
    EXPECT_FALSE(SheetFromGlyphSource(text, "mine.txt", sheet, found)) << error;
    EXPECT_EQ(found.rfind(error, 0), 0u) << found;
    EXPECT_EQ(sheet.pixels, nullptr);
  }
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

TEST(SheetFromGlyphSource, AFewGlyphsFillEveryCellInTurn) {
  // Glyph 0 has one square, glyph 5 a second one below it.
  const std::string rows5 = ".......\n...#...\n...#...\n" + kRows.substr(24);
  zolt::Image sheet;
  std::string error;
  ASSERT_TRUE(SheetFromGlyphSource("@ 0\n" + kRows + "@ 5\n" + rows5, "mine.txt", sheet, error))
      << error;
  ASSERT_EQ(sheet.width, kSheetWidth);
  ASSERT_EQ(sheet.height, kSheetHeight);
  // The lower pixel row of glyph 5's second square, below the first square's glow.
  const auto inkBelow = [&sheet](int32_t number) {
    const int32_t x = (number % 10) * kCellWidth + 2 + 3 * kStrokeScale;
    const int32_t y = (number / 10) * kCellHeight + 1 + 2 * kStrokeScale + 1;
    return zolt::GetPixel(sheet, x, y) != 0;
  };
  EXPECT_FALSE(inkBelow(0));
  EXPECT_TRUE(inkBelow(5));
  EXPECT_FALSE(inkBelow(1));  // the first number left out takes glyph 0,
  EXPECT_TRUE(inkBelow(2));   // the next glyph 5, and so on in turn
  EXPECT_FALSE(inkBelow(6));
  EXPECT_TRUE(inkBelow(99));
  zolt::FreeImage(sheet);
}

using LoadGlyphFileTest = zolt::test::InTempDir;

TEST_F(LoadGlyphFileTest, ReadsSheetsAndSourcesAndRefusesWhatItCannotCut) {
  zolt::Image sheet;
  std::string error;
  EXPECT_FALSE(LoadGlyphFile("missing.txt", sheet, error));
  EXPECT_EQ(error, "cannot read the glyph file \"missing.txt\"");
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(LoadGlyphFile("folder", sheet, error));
  EXPECT_EQ(error, "cannot read the glyph file \"folder\"");

  zolt::Image small;
  zolt::CreateImage(small, 20, 40, true);
  ASSERT_TRUE(zolt::WritePcxFile("small.pcx", zolt::EncodePcx(small)));
  zolt::FreeImage(small);
  EXPECT_FALSE(LoadGlyphFile("small.pcx", sheet, error));
  EXPECT_NE(error.find("not a 24-bit PCX sheet of at least 30 x 30"), std::string::npos);

  zolt::Image picture;
  zolt::CreateImage(picture, 60, 50, true);
  zolt::PutPixel(picture, 1, 1, 0xF800);
  ASSERT_TRUE(zolt::WritePcxFile("letters.pcx", zolt::EncodePcx(picture)));
  zolt::FreeImage(picture);
  ASSERT_TRUE(LoadGlyphFile("letters.pcx", sheet, error)) << error;
  EXPECT_EQ(sheet.width, 60);
  EXPECT_EQ(zolt::GetPixel(sheet, 1, 1), 0xF800);
  zolt::FreeImage(sheet);

  zolt::test::WriteWholeFile("mine.txt", "@ 7 a dot\n" + kRows);
  ASSERT_TRUE(LoadGlyphFile("mine.txt", sheet, error)) << error;
  EXPECT_EQ(sheet.width, kSheetWidth);
  zolt::FreeImage(sheet);
  zolt::test::WriteWholeFile("mine.txt", "@ 7\n" + kRows.substr(2));
  EXPECT_FALSE(LoadGlyphFile("mine.txt", sheet, error));
  EXPECT_EQ(error, "mine.txt:2: a row must be 7 characters of '#' and '.'");
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

}  // namespace
}  // namespace drizel
