// The committed assets load with the library's own loaders, hold what the program needs,
// and are exactly what the generator makes from the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "assets_fixture.h"
#include "core/image.h"
#include "core/memory.h"
#include "core/rgb565.h"
#include "images/pcx.h"
#include "images/sprite_file.h"
#include "text/font.h"
#include "tools/make_assets/make_assets.h"

namespace zolt::test {
namespace {

using CommittedAssets = AssetsTest;

uint16_t PixelAt(const Image& image, int32_t x, int32_t y) {
  return image.pixels[y * image.width + x];
}

// True when any pixel of the area is not black.
bool AnyLit(const Image& image, int32_t left, int32_t top, int32_t width, int32_t height) {
  for (int32_t y = top; y < top + height; ++y) {
    for (int32_t x = left; x < left + width; ++x) {
      if (PixelAt(image, x, y) != 0) return true;
    }
  }
  return false;
}

TEST_F(CommittedAssets, GlyphSheetLoadsAsTenByTenCellsWithEveryGlyphLit) {
  Image sheet;
  LoadPcx(Asset("letters4.pcx"), "", sheet);
  EXPECT_FALSE(LogWritten());
  ASSERT_NE(sheet.pixels, nullptr);
  ASSERT_GT(sheet.width, 0);
  EXPECT_EQ(sheet.width % 10, 0);
  EXPECT_EQ(sheet.height % 10, 0);
  const int32_t cellWidth = sheet.width / 10;
  const int32_t cellHeight = sheet.height / 10;
  for (int32_t column = 0; column < 10; ++column) {
    for (int32_t row = 0; row < 10; ++row) {
      const int32_t x = column * cellWidth;
      const int32_t y = row * cellHeight;
      EXPECT_TRUE(AnyLit(sheet, x, y, cellWidth - 2, cellHeight - 2))
          << "glyph " << column << ", " << row << " is dark";
      // The atlas drops the cell's last two columns and rows: nothing may be drawn there, or
      // the rain would show glyphs cut off.
      EXPECT_FALSE(AnyLit(sheet, x + cellWidth - 2, y, 2, cellHeight))
          << "right margin of " << column << ", " << row;
      EXPECT_FALSE(AnyLit(sheet, x, y + cellHeight - 2, cellWidth, 2))
          << "bottom margin of " << column << ", " << row;
    }
  }
  FreeImage(sheet);
}

TEST_F(CommittedAssets, GlyphSheetIsGreenWithDimmerEdges) {
  Image sheet;
  LoadPcx(Asset("letters4.pcx"), "", sheet);
  ASSERT_NE(sheet.pixels, nullptr);
  int32_t brightest = 0;
  int32_t dimmer = 0;
  for (int32_t i = 0; i < sheet.width * sheet.height; ++i) {
    const uint16_t pixel = sheet.pixels[i];
    if (pixel == 0) continue;
    // Green leads in every lit pixel, measured in the channels' own ranges.
    EXPECT_GT(rgb565::Green(pixel), 2 * rgb565::Red(pixel)) << "pixel " << i;
    EXPECT_GT(rgb565::Green(pixel), 2 * rgb565::Blue(pixel)) << "pixel " << i;
    brightest = std::max(brightest, rgb565::Green(pixel));
    if (rgb565::Green(pixel) < brightest / 2) ++dimmer;
  }
  EXPECT_EQ(brightest, rgb565::kGreenMax);
  EXPECT_GT(dimmer, 1000) << "the glow around the strokes is missing";
  FreeImage(sheet);
}

// True when any of the `rows` row bytes of fontTable from `offset` on has a bit set.
bool HasInk(int32_t offset, int32_t rows) {
  for (int32_t k = 0; k < rows; ++k) {
    if (fontTable[offset + k] != 0) return true;
  }
  return false;
}

TEST_F(CommittedAssets, FontFillsTheTableAndInksEveryPrintableCode) {
  EXPECT_EQ(ReadWholeFile(Asset("Fonts.fnt")).size(), static_cast<std::size_t>(kFontTableSize));
  const int32_t held = allocatedMemory;
  LoadFont(Asset("Fonts.fnt"));
  EXPECT_FALSE(LogWritten());
  EXPECT_EQ(allocatedMemory, held);
  EXPECT_FALSE(HasInk(32 * 8, 8)) << "8x8 space";
  EXPECT_FALSE(HasInk(kFace8x16Offset, 16)) << "8x16 space";
  for (int32_t code = 33; code <= 126; ++code) {
    EXPECT_TRUE(HasInk(code * 8, 8)) << "8x8 glyph " << code;
  }
  for (int32_t code = 33; code <= 122; ++code) {
    EXPECT_TRUE(HasInk(kFace8x16Offset + (code - 32) * 16, 16)) << "8x16 glyph " << code;
  }
}

TEST_F(CommittedAssets, PointerIsWhiteFramedByADarkOutlineOnBlack) {
  Image pointer;
  LoadSprite(Asset("Arrow.spr"), "", pointer);
  EXPECT_FALSE(LogWritten());
  ASSERT_NE(pointer.pixels, nullptr);
  EXPECT_GE(pointer.width, 10);
  EXPECT_LE(pointer.width, 16);
  EXPECT_GE(pointer.height, 16);
  EXPECT_LE(pointer.height, 24);
  EXPECT_EQ(ReadWholeFile(Asset("Arrow.spr")).size(),
            static_cast<std::size_t>(pointer.byteSize + 4));
  int32_t white = 0;
  for (int32_t y = 0; y < pointer.height; ++y) {
    for (int32_t x = 0; x < pointer.width; ++x) {
      if (PixelAt(pointer, x, y) != 0xFFFF) continue;
      ++white;
      // No white pixel touches black or the picture's edge: the outline frames it all round.
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t nx = x + dx, ny = y + dy;
          ASSERT_TRUE(nx >= 0 && ny >= 0 && nx < pointer.width && ny < pointer.height)
              << "white at the edge, " << x << ", " << y;
          EXPECT_NE(PixelAt(pointer, nx, ny), 0) << "white next to black at " << x << ", " << y;
        }
      }
    }
  }
  EXPECT_GT(white, 30);
  EXPECT_EQ(PixelAt(pointer, pointer.width - 1, pointer.height - 1), 0)
      << "the corner beside the tail is not transparent";
  FreeImage(pointer);
}

TEST_F(CommittedAssets, EqualTheGeneratorsOutputByteForByte) {
  std::ostringstream errors;
  ASSERT_EQ(assets::MakeAssets((AssetsDir() / "src").string(), "made", errors), 0) << errors.str();
  for (const char* name : {assets::kGlyphSheetFile, assets::kFontFile, assets::kPointerFile}) {
    const std::string committed = ReadWholeFile(AssetsDir() / name);
    ASSERT_FALSE(committed.empty()) << name << " is not committed";
    EXPECT_TRUE(ReadWholeFile(std::filesystem::path("made") / name) == committed)
        << name << " differs from what assets/src gives; rebuild it with make-assets";
  }
}

}  // namespace
}  // namespace zolt::test
