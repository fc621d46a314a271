// The asset generator's pieces: the glyph source reader, the font layout, the sheet's glow
// and the pointer's outline.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/glyph_sheet.h"
#include "core/image.h"
#include "images/glyph_source.h"
#include "images/pcx.h"
#include "support/temp_dir.h"
#include "tools/make_assets/font_file.h"
#include "tools/make_assets/make_assets.h"
#include "tools/make_assets/pointer_picture.h"

namespace zolt::assets {
namespace {

using namespace drizel;  // the rain's glyph sheet

// Glyphs 3 squares wide and 2 high, numbered 0 to 9. The row lengths, row counts and number limits
// in the cases below all follow from this.
constexpr GlyphShape kTiny{3, 2, 0, 9};

struct SourceCase {
  // Also becomes the test's name, so it must stay unique among the cases even after its
  // punctuation has turned into underscores.
  const char* what;
  const char* text;
  const char* error;  // empty when the text is good
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) {
  *os << c.what;
}

class GlyphSourceCases : public ::testing::TestWithParam<SourceCase> {};

TEST_P(GlyphSourceCases, ReadOrRefuseWithTheLine) {
  std::vector<GlyphBitmap> glyphs;
  std::string error;
  const bool read = ParseGlyphSource(GetParam().text, "t.txt", kTiny, glyphs, error);
  // The expected error doubles as the expected result: an empty one means the text must be read,
  // and the next check then requires that the error was left empty too.
  EXPECT_EQ(read, std::string(GetParam().error).empty()) << error;
  EXPECT_EQ(error, GetParam().error);
}

// Blank lines are skipped between glyphs but count as bad rows inside one. A glyph cut short is
// reported at its last line, a repeated one at its second header. "-1" is read as a number and
// then found out of range, while "-0" is refused as a header.
INSTANTIATE_TEST_SUITE_P(
    Texts, GlyphSourceCases,
    ::testing::Values(
        SourceCase{"two glyphs, comments, notes, CR LF",
                   "; comment\n\n@ 3 three\n#.#\n.#.\r\n\n@ 9\n...\n###\n", ""},
        SourceCase{"row too short", "@ 1\n#.\n...\n",
                   "t.txt:2: a row must be 3 characters of '#' and '.'"},
        SourceCase{"other character", "@ 1\n#x#\n...\n",
                   "t.txt:2: a row must be 3 characters of '#' and '.'"},
        SourceCase{"blank line inside", "@ 1\n###\n\n...\n",
                   "t.txt:3: a row must be 3 characters of '#' and '.'"},
        SourceCase{"cut short", "@ 1\n###\n", "t.txt:2: glyph 1 ends after 1 of 2 rows"},
        SourceCase{"number too large", "@ 10\n###\n...\n",
                   "t.txt:1: glyph number 10 is outside 0..9"},
        SourceCase{"negative number", "@ -1\n###\n...\n",
                   "t.txt:1: glyph number -1 is outside 0..9"},
        SourceCase{"given twice", "@ 2\n###\n...\n@ 2\n###\n...\n",
                   "t.txt:4: glyph 2 is given twice"},
        SourceCase{"no number", "@ x\n###\n...\n", "t.txt:1: expected a glyph header \"@ NUMBER\""},
        SourceCase{"minus zero", "@ -0\n###\n...\n",
                   "t.txt:1: expected a glyph header \"@ NUMBER\""},
        SourceCase{"number run into text", "@ 2a\n###\n...\n",
                   "t.txt:1: expected a glyph header \"@ NUMBER\""},
        SourceCase{"stray row", "###\n", "t.txt:1: expected a glyph header \"@ NUMBER\""}),
    [](const ::testing::TestParamInfo<SourceCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        // GoogleTest allows only letters, digits and underscores here, so "row too short" becomes
        // "row_too_short". The cast is needed because isalnum is undefined for negative char
        // values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(GlyphSource, KeepsInkWhereRowsHaveHashes) {
  std::vector<GlyphBitmap> glyphs;
  std::string error;
  ASSERT_TRUE(ParseGlyphSource("@ 4\n#..\n.##\n", "t", kTiny, glyphs, error));
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].number, 4);
  // Ink is stored row by row at y * width + x: the hash at (0, 0) is entry 0, and those at (1, 1)
  // and (2, 1) are entries 4 and 5.
  EXPECT_EQ(glyphs[0].ink, (std::vector<bool>{true, false, false, false, true, true}));
  // Squares outside the glyph read as empty. Unchecked, (3, 1) would be entry 6 of a six-entry
  // list and (-1, 0) entry -1.
  EXPECT_FALSE(glyphs[0].InkAt(3, 1));
  EXPECT_FALSE(glyphs[0].InkAt(-1, 0));
  EXPECT_TRUE(HasEveryGlyph(glyphs, 4, 4, "t", error));
  // Both ends of the range are included, so 3 to 4 asks for glyph 3, which the text does not give.
  EXPECT_FALSE(HasEveryGlyph(glyphs, 3, 4, "t", error));
  EXPECT_EQ(error, "t: glyph 3 is missing");
}

// A glyph of the shape with ink only at the listed (x, y) squares.
GlyphBitmap GlyphWithInk(int32_t number, const GlyphShape& shape,
                         std::vector<std::pair<int32_t, int32_t>> squares) {
  GlyphBitmap glyph{number, shape.width, shape.height,
                    std::vector<bool>(shape.width * shape.height, false)};
  // Nothing checks the squares against the shape, so callers must list only squares inside it.
  for (auto [x, y] : squares) glyph.ink[y * shape.width + x] = true;
  return glyph;
}

TEST(FontFile, PlacesBothFacesWithBit7Leftmost) {
  const std::vector<GlyphBitmap> face8x8 = {GlyphWithInk(0, kFace8x8Shape, {{0, 0}}),
                                            GlyphWithInk(255, kFace8x8Shape, {{7, 7}, {1, 7}})};
  const std::vector<GlyphBitmap> face8x16 = {GlyphWithInk(32, kFace8x16Shape, {{0, 0}}),
                                             GlyphWithInk(122, kFace8x16Shape, {{3, 15}})};
  const std::vector<uint8_t> file = BuildFontFile(face8x8, face8x16);
  // 256 glyphs of 8 bytes take 2048 bytes, and the 8x16 face, codes 32 to 122, adds 91 glyphs of
  // 16 bytes: 2048 + 1456 = 3504.
  ASSERT_EQ(file.size(), 3504u);
  EXPECT_EQ(file[0], 0x80);
  // The last byte of the 8x8 face, 2047. Column 1 is bit 0x40 and column 7 is bit 0x01, together
  // 0x41.
  EXPECT_EQ(file[255 * 8 + 7], 0x41);
  EXPECT_EQ(file[2048], 0x80);
  // Glyph 122 is the 91st of its face, so its last row is at 2048 + 90 * 16 + 15 = 3503. Column 3
  // is 0x80 >> 3 = 0x10.
  EXPECT_EQ(file[3503], 0x10);
  int32_t set = 0;
  for (uint8_t byte : file) set += byte != 0;
  // Five squares are inked but only four bytes are set, since two squares of glyph 255 share a
  // row.
  EXPECT_EQ(set, 4) << "bytes of glyphs not in the source must stay 0";
}

TEST(GlyphSheet, GlowsDimmerThanTheStrokesAndStaysInTheGlyphArea) {
  // One square in the top-left corner of the grid and one in the bottom-right corner.
  const GlyphBitmap design = GlyphWithInk(0, kRainGlyphShape, {{0, 0}, {6, 9}});
  const std::vector<int32_t> light = GlyphLight(design);
  ASSERT_EQ(light.size(), static_cast<std::size_t>(kGlyphWidth * kGlyphHeight));
  const auto at = [&light](int32_t x, int32_t y) { return light[y * kGlyphWidth + x]; };
  // The 14 x 20 grid is centred in the 18 x 22 area: the first square covers (2..3, 1..2).
  EXPECT_EQ(at(2, 1), kFullLight);
  EXPECT_EQ(at(3, 2), kFullLight);
  // Each square is 2 x 2 pixels, so square (6, 9) starts at (2 + 12, 1 + 18) and covers (14..15,
  // 19..20).
  EXPECT_EQ(at(15, 20), kFullLight);
  // Beside a stroke it glows at less than half light; further out, and corner to corner
  // with a stroke, it stays dark.
  EXPECT_GT(at(1, 1), 0);
  EXPECT_LT(at(1, 1), kFullLight / 2);
  // The glow is as strong beside a stroke as above it.
  EXPECT_EQ(at(1, 1), at(2, 0));
  EXPECT_EQ(at(0, 1), 0);
  EXPECT_EQ(at(1, 0), 0);
  EXPECT_EQ(at(8, 10), 0);
  const std::vector<uint16_t> sheet = BuildGlyphSheet({design});
  ASSERT_EQ(sheet.size(), static_cast<std::size_t>(kSheetWidth * kSheetHeight));
  // The lower square's glow fills the glyph area's last row; the margin rows stay black.
  for (int32_t x = 0; x < kCellWidth; ++x) {
    // Glyph 0 is in the sheet's first cell, so positions in the cell and in the sheet are the same
    // here.
    EXPECT_EQ(sheet[kGlyphHeight * kSheetWidth + x], 0) << x;
    EXPECT_EQ(sheet[(kGlyphHeight + 1) * kSheetWidth + x], 0) << x;
  }
  EXPECT_NE(sheet[21 * kSheetWidth + 15], 0) << "the glow just under the square";
}

TEST(GlyphSheet, BridgesSquaresThatMeetCornerToCorner) {
  const GlyphBitmap diagonal = GlyphWithInk(0, kRainGlyphShape, {{0, 0}, {1, 1}});
  // In the L, pixel (4, 3) has strokes to its left and above, just as notch (4, 2) of the diagonal
  // has strokes to its left and below. What differs is the pixel between those two strokes: lit in
  // the L, dark at the notch. Equal light in both would mean that an L's inner corner is bridged
  // as well.
  const GlyphBitmap corner = GlyphWithInk(0, kRainGlyphShape, {{0, 0}, {1, 0}, {0, 1}});
  const std::vector<int32_t> bridged = GlyphLight(diagonal);
  const std::vector<int32_t> rounded = GlyphLight(corner);
  // Squares (0, 0) and (1, 1) cover pixels (2..3, 1..2) and (4..5, 3..4): the notches
  // (4, 2) and (3, 3) join them, dimmer than the strokes and brighter than the glow that the
  // inner corner (4, 3) of an L of squares gets.
  const int32_t innerCorner = rounded[3 * kGlyphWidth + 4];
  EXPECT_GT(innerCorner, 0);
  for (auto [x, y] : {std::pair{4, 2}, std::pair{3, 3}}) {
    const int32_t light = bridged[y * kGlyphWidth + x];
    EXPECT_GT(light, innerCorner) << x << ", " << y;
    EXPECT_LT(light, kFullLight) << x << ", " << y;
  }
}

TEST(GlyphSheet, PutsGlyphNInColumnNMod10AndRowNDiv10) {
  const std::vector<uint16_t> sheet =
      BuildGlyphSheet({GlyphWithInk(37, kRainGlyphShape, {{0, 0}})});
  // Glyph 37 belongs in column 7, row 3, and its square's first pixel lies 2 right and 1 down from
  // the cell's corner.
  const int32_t x = 7 * kCellWidth + 2;
  const int32_t y = 3 * kCellHeight + 1;
  EXPECT_NE(sheet[y * kSheetWidth + x], 0);
  int32_t lit = 0;
  for (uint16_t pixel : sheet) lit += pixel != 0;
  // The stroke alone lights 4 pixels, so more than that proves a glow. The upper bound fails if
  // the glyph is repeated across the sheet.
  EXPECT_GT(lit, 4);
  EXPECT_LT(lit, 40);
}

TEST(Pointer, FramesTheShapeWithTheOutline) {
  const GlyphBitmap shape = GlyphWithInk(0, kPointerShape, {{0, 0}});
  const std::vector<uint16_t> picture = BuildPointer(shape);
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(kPointerWidth * kPointerHeight));
  const auto at = [&picture](int32_t x, int32_t y) { return picture[y * kPointerWidth + x]; };
  // The picture leaves a one-pixel border for the outline, so square (0, 0) of the shape lands on
  // pixel (1, 1).
  EXPECT_EQ(at(1, 1), kPointerFill);
  // All eight neighbours are outlined, corners included, unlike the sheet's glow, which leaves
  // corners dark.
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}) {
    EXPECT_EQ(at(x, y), kPointerOutline) << x << ", " << y;
  }
  EXPECT_EQ(at(3, 0), 0);
  EXPECT_EQ(at(0, 3), 0);
}

class MakeAssetsRun : public test::InTempDir {};

TEST_F(MakeAssetsRun, AFaultySourceIsReportedAndNothingIsWritten) {
  std::filesystem::create_directories("src/glyphs");
  // One row of the ten that a rain glyph needs. The exact match on the errors below shows that
  // this first fault ends the run, with no further messages about other sources.
  test::WriteWholeFile("src/glyphs/drizel.txt", "@ 0\n#######\n");
  std::ostringstream errors;
  EXPECT_EQ(MakeAssets("src", "out", errors), 1);
  EXPECT_EQ(errors.str(),
            "make-assets: src/glyphs/drizel.txt:2: glyph 0 ends after 1 of 10 rows\n");
  EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST_F(MakeAssetsRun, AMissingSourceIsReported) {
  std::ostringstream errors;
  EXPECT_EQ(MakeAssets("nowhere", "out", errors), 1);
  EXPECT_EQ(errors.str(), "make-assets: nowhere/glyphs/drizel.txt: cannot be read\n");
  EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST_F(MakeAssetsRun, AGlyphSetBecomesASheetOrIsReported) {
  test::WriteWholeFile("two.txt", "@ 0\n#######\n");
  std::ostringstream output, errors;
  // A faulty glyph set must fail before the output folder is created, as the check on "out" shows.
  EXPECT_EQ(RunMakeAssets({"--glyph-set", "two.txt", "out/two.pcx"}, "a", "a/src", output, errors),
            1);
  EXPECT_EQ(errors.str(), "make-assets: two.txt:2: glyph 0 ends after 1 of 10 rows\n");
  EXPECT_FALSE(std::filesystem::exists("out"));
  std::string block = "@ 5\n";
  // A solid 7 x 10 glyph under the single number 5, so a set may leave out the other numbers.
  for (int row = 0; row < 10; ++row) block += "#######\n";
  test::WriteWholeFile("block.txt", block);
  EXPECT_EQ(
      RunMakeAssets({"--glyph-set", "block.txt", "out/block.pcx"}, "a", "a/src", output, errors),
      0);
  Image sheet;
  LoadPcx("out/block.pcx", "", sheet);
  // The sizes must hold before the loop indexes the pixels, hence ASSERT.
  ASSERT_EQ(sheet.width, drizel::kSheetWidth);
  ASSERT_EQ(sheet.height, drizel::kSheetHeight);
  // Every cell holds the one glyph: the block's middle is lit in each.
  for (int32_t cell = 0; cell < 100; ++cell) {
    // Cell 37 is column 7, row 3, as in BuildGlyphSheet. The middle of the 18 x 22 area is pixel
    // (9, 11), which lies in square (3, 5) of the solid block.
    const int32_t x = (cell % 10) * drizel::kCellWidth + drizel::kGlyphWidth / 2;
    const int32_t y = (cell / 10) * drizel::kCellHeight + drizel::kGlyphHeight / 2;
    EXPECT_NE(sheet.pixels[y * sheet.width + x], 0) << cell;
  }
  FreeImage(sheet);
}

TEST(MakeAssetsCommand, TakesAtMostTwoFoldersAndNoOptions) {
  std::ostringstream output, errors;
  EXPECT_EQ(RunMakeAssets({"--help"}, "a", "a/src", output, errors), 0);
  EXPECT_NE(output.str().find("usage: make-assets [OUTDIR [SOURCEDIR]]"), std::string::npos);
  // Wrong usage returns 2, apart from the 1 for a faulty source, and its usage text goes to the
  // errors, while --help prints to the output and returns 0.
  EXPECT_EQ(RunMakeAssets({"a", "b", "c"}, "a", "a/src", output, errors), 2);
  EXPECT_EQ(RunMakeAssets({"-x"}, "a", "a/src", output, errors), 2);
  EXPECT_NE(errors.str().find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace zolt::assets
