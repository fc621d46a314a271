#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/glyph_file.h"
#include "app/glyph_sheet.h"
#include "images/pcx_format.h"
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

// The bytes of a PCX sheet of that size, every pixel of it set.
std::string SheetBytes(int32_t width, int32_t height) {
  zolt::Image picture;
  zolt::CreateImage(picture, width, height, true);
  for (int32_t i = 0; i < width * height; ++i) picture.pixels[i] = static_cast<uint16_t>(i * 7919);
  const std::vector<uint8_t> bytes = zolt::EncodePcx(picture);
  zolt::FreeImage(picture);
  return {bytes.begin(), bytes.end()};
}

// The sheet with its header's fields changed: one byte at `offset`, or a 16-bit value.
std::string Patched(std::string bytes, std::size_t offset, uint16_t value, bool word = false) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  if (word) bytes[offset + 1] = static_cast<char>(value >> 8);
  return bytes;
}

// Each kind of broken sheet is refused with its reason before any image is made, and no
// allocation is larger than the file could fill.
TEST_F(LoadGlyphFileTest, BrokenSheetsAreRefusedWithTheirReason) {
  namespace pcx = zolt::pcx;
  const std::string sound = SheetBytes(200, 240);
  const std::string header = sound.substr(0, pcx::kHeaderSize);
  const auto declaring = [&header](uint16_t width, uint16_t height) {
    return Patched(Patched(header, pcx::kXmaxOffset, width - 1, true), pcx::kYmaxOffset, height - 1,
                   true);
  };
  std::string palette = Patched(sound, pcx::kPlanesOffset, 1);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"header.pcx", header,
       "cut short: its data holds 0 of the 240 rows of the 200 x 240 pixels its header declares"},
      {"half.pcx", sound.substr(0, sound.size() / 2), "cut short: its data holds 1"},
      {"palette.pcx", palette,
       "a PCX of 1 plane(s) of 8 bits; a sheet must be 24-bit (3 planes of 8 bits)"},
      {"4000.pcx", declaring(4000, 4000), "cut short: its data holds 0 of the 4000 rows"},
      {"32000.pcx", declaring(32000, 32000), "cut short: its data holds 0 of the 32000 rows"},
      {"65535x30.pcx", declaring(65535, 30), "cut short: its data holds 0 of the 30 rows"},
      {"small.pcx", SheetBytes(20, 40),
       "20 x 40 pixels are too small for 10 x 10 cells of glyphs (at least 30 x 30)"},
      {"flat.pcx", Patched(sound, pcx::kEncodingOffset, 0),
       "an uncompressed PCX; a sheet must be run-length encoded"},
      {"text.pcx", "@ 0\n" + kRows + kRows, "not a PCX file"},
      {"tiny.pcx", "\x0a\x05", "not a PCX sheet: 2 bytes, less than a PCX header of 128"},
  };
  static std::size_t largest = 0;
  const zolt::ReallocateFunction earlier =
      zolt::SetReallocateFunction([](void* block, std::size_t size) -> void* {
        largest = std::max(largest, size);
        return std::realloc(block, size);
      });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zolt::test::WriteWholeFile(c.name, c.bytes);
    largest = 0;
    zolt::Image sheet;
    std::string error;
    EXPECT_FALSE(LoadGlyphFile(c.name, sheet, error));
    EXPECT_EQ(error.rfind(std::string(c.name) + ": " + c.reason, 0), 0u) << error;
    EXPECT_EQ(sheet.pixels, nullptr);
    EXPECT_LE(largest, c.bytes.size() + 1024);
  }
  zolt::SetReallocateFunction(earlier);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

// Sources as editors write them: a UTF-8 byte-order mark before the first line, a tab before
// the note or the number. A PCX file is taken as a sheet by its start, whatever its name, and
// a file named .pcx by its name, so neither is read as a text source.
TEST_F(LoadGlyphFileTest, SourcesFromEditorsAndSheetsByTheirStart) {
  zolt::Image sheet;
  std::string error;
  for (const std::string& text :
       {"\xEF\xBB\xBF@ 7 a dot\n" + kRows, "@ 7\ta dot\n" + kRows, "@\t7\n" + kRows,
        "\xEF\xBB\xBF; made elsewhere\r\n@ 7\r\n" + kRows}) {
    zolt::test::WriteWholeFile("mine.txt", text);
    ASSERT_TRUE(LoadGlyphFile("mine.txt", sheet, error)) << error;
    EXPECT_EQ(sheet.width, kSheetWidth);
    zolt::FreeImage(sheet);
  }
  std::string flat = SheetBytes(200, 240);
  flat[zolt::pcx::kEncodingOffset] = 0;
  zolt::test::WriteWholeFile("flat.dat", flat);
  EXPECT_FALSE(LoadGlyphFile("flat.dat", sheet, error));
  EXPECT_EQ(error, "flat.dat: an uncompressed PCX; a sheet must be run-length encoded");
  zolt::test::WriteWholeFile("sheet.PCX", "@ 0\n" + kRows + kRows);
  EXPECT_FALSE(LoadGlyphFile("sheet.PCX", sheet, error));
  EXPECT_EQ(error, "sheet.PCX: not a PCX file");
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

// A file the program is given loads under its whole name, however long: nothing of it is cut
// to the 255 characters of the library's own names.
TEST_F(LoadGlyphFileTest, ASheetOnALongPathLoadsThatFile) {
  std::filesystem::path folder = std::string(120, 'a');
  folder /= std::string(120, 'b');
  std::filesystem::create_directories(folder);
  // A different sheet under the path's first 255 characters would be read if it were cut.
  const std::string path = (folder / (std::string(54, 'c') + ".pcx")).string();
  ASSERT_EQ(path.size(), 300u);
  zolt::test::WriteWholeFile(path, SheetBytes(60, 50));
  zolt::test::WriteWholeFile(path.substr(0, 255), SheetBytes(40, 40));
  zolt::Image sheet;
  std::string error;
  ASSERT_TRUE(LoadGlyphFile(path, sheet, error)) << error;
  EXPECT_EQ(sheet.width, 60);
  EXPECT_EQ(sheet.height, 50);
  zolt::FreeImage(sheet);
}

}  // namespace
}  // namespace drizel
