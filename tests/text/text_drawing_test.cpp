/*
 * Plants known bits in the global fontTable, draws text through the public functions onto a
 * GuardedImage, and compares the painted pixels and the 16-bit cursor with values worked out by
 * hand. The TextTest fixture gives each test a blank table, scale 1 and cursors at the origin, so
 * a glyph paints only after a test has filled it. Most behaviour is checked for both faces by
 * looping over kFaces, whose function pointers stand in for the two sets of calls. Scale, glyph
 * bytes and cursors are globals that carry over from one pass of such a loop to the next, so a
 * pass has to set whatever it relies on. Each canvas also checks its guard words when it goes out
 * of scope.
 */
#include "text/text_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "support/test_image.h"
#include "text/font.h"
#include "text/text_settings.h"
#include "text_fixture.h"

namespace zolt {
namespace {

using test::GuardedImage;
using test::PointSet;
using test::Rgb565;

// Both ends are inclusive: a block of w columns starting at x needs right = x + w - 1. A right or
// bottom below its start gives an empty set.
PointSet Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  PointSet points;
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) points.insert({x, y});
  }
  return points;
}

// What distinguishes the two faces, so that each test runs for both.
struct Face {
  const char* name;
  int32_t rows;
  // Points into the live fontTable, so writing through it shapes the glyph. For the 8x16 face the
  // code must be 32 to 122 to stay in that face; 123 would give index 3504, the table's end.
  uint8_t* (*glyph)(uint8_t code);
  // The arguments after the image are x, y, then red, green and blue; the write forms drop x and y
  // and start at the face's cursor.
  void (*draw)(const Image&, int32_t, int32_t, uint16_t, uint16_t, uint16_t, const std::string&);
  void (*write)(const Image&, uint16_t, uint16_t, uint16_t, const std::string&);
  void (*drawOutlined)(const Image&, int32_t, int32_t, uint16_t, uint16_t, uint16_t,
                       const std::string&);
  void (*writeOutlined)(const Image&, uint16_t, uint16_t, uint16_t, const std::string&);
  // The setter takes 32-bit values but the cursor keeps their low 16 bits, which is why the
  // getters return uint16_t and negative positions read back as large numbers.
  void (*setCursor)(int32_t, int32_t);
  uint16_t (*cursorX)();
  uint16_t (*cursorY)();
};

// The order matters: tests that need the 8x8 face alone take kFaces[0].
const Face kFaces[] = {
    {"8x8", 8, test::Glyph8x8, DrawText8x8, WriteText8x8, DrawOutlinedText8x8, WriteOutlinedText8x8,
     SetTextCursor8x8, GetTextCursor8x8X, GetTextCursor8x8Y},
    {"8x16", 16, test::Glyph8x16, DrawText8x16, WriteText8x16, DrawOutlinedText8x16,
     WriteOutlinedText8x16, SetTextCursor8x16, GetTextCursor8x16X, GetTextCursor8x16Y},
};

// Sets all 8 columns of every row, so the glyph covers its whole cell and painted areas become
// plain rectangles.
void Solid(const Face& face, uint8_t code) {
  std::fill_n(face.glyph(code), face.rows, 0xFF);
}

// The row bytes of a glyph drawn at scale 1 with its cell's top-left at (left, 0).
std::vector<uint8_t> ReadRows(const GuardedImage& canvas, int32_t left, int32_t rows) {
  std::vector<uint8_t> bytes;
  for (int32_t k = 0; k < rows; ++k) {
    uint8_t byte = 0;
    for (int32_t j = 0; j < 8; ++j) {
      // Column j goes back to bit 7 - j, the reverse of drawing. Any nonzero pixel counts as ink,
      // so the canvas needs background 0 and the text a colour that does not pack to 0.
      if (canvas.At(left + j, k) != 0) byte |= static_cast<uint8_t>(0x80 >> j);
    }
    bytes.push_back(byte);
  }
  return bytes;
}

void FillTableWithPattern() {
  // The fixed seed gives the same table on every run.
  std::mt19937 random(5);
  for (uint8_t& byte : fontTable) byte = static_cast<uint8_t>(random());
}

using TextDrawing = test::TextTest;

// The cell's top-left is (2, 1), so row 3 with 0x18 (columns 3 and 4) lands at (5, 4) and (6, 4),
// and row 7 with 0xFF fills x 2 to 9 at y 8. The colour packs to 64 * 32 + 1 = 2049, which is
// 0x0801.
TEST_F(TextDrawing, RowBitsBecomeColumnsLeftToRightInThePackedColour) {
  const uint8_t rows[8] = {0x80, 0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0xFF};
  std::copy(rows, rows + 8, test::Glyph8x8('A'));
  GuardedImage canvas(16, 12);
  DrawText8x8(canvas.image, 2, 1, 0, 64, 1, "A");  // green 64 carries into red
  PointSet expected = {{2, 1}, {9, 2}, {5, 4}, {6, 4}};
  for (int32_t x = 2; x <= 9; ++x) expected.insert({x, 8});
  EXPECT_EQ(canvas.Painted(), expected);
  for (const auto& [x, y] : expected) EXPECT_EQ(canvas.At(x, y), 0x0801);
}

TEST_F(TextDrawing, ScaleTwoPaintsBlocksAndAdvancesByTheScaledCell) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    Solid(face, 'a');
    Solid(face, 'b');
    SetTextScale(2);
    GuardedImage canvas(50, 60);
    face.draw(canvas.image, 10, 20, 31, 0, 0, "ab");
    // Two characters of 8 * 2 columns span x 10 to 41, and the cursor stops one past them at 42.
    EXPECT_EQ(canvas.Painted(), Rect(10, 20, 41, 20 + 2 * face.rows - 1));
    EXPECT_EQ(face.cursorX(), 42);
    EXPECT_EQ(face.cursorY(), 20);
  }
}

TEST_F(TextDrawing, ConsecutiveWritesContinueWhereTheLastEnded) {
  FillTableWithPattern();
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    GuardedImage written(40, 20);
    face.setCursor(3, 2);
    face.write(written.image, 1, 2, 3, "xy");
    face.write(written.image, 1, 2, 3, "z");
    // Read before the next draw, because drawing at a position moves the same cursor.
    const uint16_t x = face.cursorX(), y = face.cursorY();
    GuardedImage drawn(40, 20);
    face.draw(drawn.image, 3, 2, 1, 2, 3, "xyz");
    EXPECT_EQ(written.Pixels(), drawn.Pixels());
    EXPECT_FALSE(drawn.Painted().empty());
    EXPECT_EQ(x, face.cursorX());
    EXPECT_EQ(y, face.cursorY());
    EXPECT_EQ(x, 27);
  }
}

// Each half parks one face's cursor, then draws with the other face in both a positioned and a
// cursor form.
TEST_F(TextDrawing, EachFaceMovesOnlyItsOwnCursor) {
  GuardedImage canvas(8, 8);
  SetTextCursor8x16(7, 8);
  DrawText8x8(canvas.image, 1, 2, 1, 1, 1, "abc");
  WriteOutlinedText8x8(canvas.image, 1, 1, 1, "abc");
  EXPECT_EQ(GetTextCursor8x16X(), 7);
  EXPECT_EQ(GetTextCursor8x16Y(), 8);
  SetTextCursor8x8(5, 6);
  DrawText8x16(canvas.image, 1, 2, 1, 1, 1, "abc");
  WriteOutlinedText8x16(canvas.image, 1, 1, 1, "abc");
  EXPECT_EQ(GetTextCursor8x8X(), 5);
  EXPECT_EQ(GetTextCursor8x8Y(), 6);
}

TEST_F(TextDrawing, TextAtMinusFourShowsTheRightHalfOfItsFirstCharacter) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    Solid(face, 'a');
    std::fill_n(face.glyph('b'), face.rows, 0x0F);  // right half only
    GuardedImage canvas(20, 20);
    face.draw(canvas.image, -4, 0, 1, 1, 1, "ab");
    // Columns 4 to 7 of 'a' land at x 0 to 3. The cell of 'b' starts at x 4, so its right half
    // lands at 8 to 11, and the gap between them shows that clipping does not shift later
    // characters.
    EXPECT_EQ(canvas.Painted(), [&] {
      PointSet p = Rect(0, 0, 3, face.rows - 1);
      p.merge(Rect(8, 0, 11, face.rows - 1));
      return p;
    }());
    EXPECT_EQ(face.cursorX(), 12);
  }
}

// Text over any border is the text drawn into a larger image, cut: plain and outlined, at
// several scales.
TEST_F(TextDrawing, ClipsAtEveryBorder) {
  FillTableWithPattern();
  // The margin exceeds the furthest start to the left or above: on the larger image the smallest x
  // is 80 - 60 = 20 and the smallest y is 80 - 40 = 40, or one less for an outline copy.
  constexpr int32_t kMargin = 80, kWidth = 23, kHeight = 17;
  std::mt19937 random(9);
  std::uniform_int_distribution<int32_t> x(-60, kWidth + 10), y(-40, kHeight + 10);
  for (const Face& face : kFaces) {
    for (int i = 0; i < 40; ++i) {
      const int32_t px = x(random), py = y(random);
      // The scale repeats every 3 rounds and the outline every 2, so 40 rounds meet all six
      // combinations.
      const uint16_t scale = static_cast<uint16_t>(1 + i % 3);
      const bool outlined = i % 2 == 1;
      SetTextScale(scale);
      SCOPED_TRACE(::testing::Message() << face.name << " at " << px << "," << py << " scale "
                                        << scale << (outlined ? " outlined" : ""));
      auto drawText = outlined ? face.drawOutlined : face.draw;
      test::ExpectClippedIsTheWholeCut(kWidth, kHeight, kMargin,
                                       [&](const Image& image, int32_t m) {
                                         drawText(image, px + m, py + m, 20, 40, 20, "Tx!");
                                       });
    }
  }
}

TEST_F(TextDrawing, CursorIsSetAlsoWhenNothingIsDrawn) {
  Solid(kFaces[0], 'a');
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    GuardedImage canvas(8, 8);
    face.draw(canvas.image, 5, 6, 1, 1, 1, "");
    EXPECT_EQ(face.cursorX(), 5);
    EXPECT_EQ(face.cursorY(), 6);
    face.draw(canvas.image, -100, 5000, 1, 1, 1, "abc");  // wholly outside
    // -100 + 3 * 8 = -76, stored as 65460.
    EXPECT_EQ(face.cursorX(), 65536 - 76);
    EXPECT_EQ(face.cursorY(), 5000);
    // Only the cursor wraps, to 65538 - 65536 = 2; the glyph stays at x 65530. Were x taken as a
    // signed 16-bit value, -6, the solid 8x8 glyph would show two columns.
    face.draw(canvas.image, 65530, -1, 1, 1, 1, "a");  // both values wrap in 16 bits
    EXPECT_EQ(face.cursorX(), 2);
    EXPECT_EQ(face.cursorY(), 65535);
    EXPECT_TRUE(canvas.Painted().empty());
  }
}

TEST_F(TextDrawing, BlankTablePaintsNothingButTheCursorAdvances) {
  for (const Face& face : kFaces) {
    GuardedImage canvas(40, 20);
    face.setCursor(0, 0);
    face.write(canvas.image, 31, 63, 31, "Hello");
    face.writeOutlined(canvas.image, 31, 63, 31, "!");
    EXPECT_TRUE(canvas.Painted().empty()) << face.name;
    // Five characters and then one more at 8 columns each; the outlined call continues where
    // "Hello" ended.
    EXPECT_EQ(face.cursorX(), 48) << face.name;
  }
}

// The 8x16 glyph of code c starts at 2048 + (c - 32) * 16: codes below 32 read inside the
// 8x8 face, 122 reads the last 16 bytes, and codes above 122 draw nothing.
TEST_F(TextDrawing, Face8x16ReadsWhereItsFormulaPoints) {
  FillTableWithPattern();
  struct Case {
    uint8_t code;
    int32_t first;
  };
  const Case cases[] = {{32, 2048}, {'z', 3488}, {0, 1536}, {31, 2032}, {'A', 2048 + 33 * 16}};
  for (const Case& c : cases) {
    GuardedImage canvas(8, 16);
    // Built from a count and a character because code 0 would end a string literal early and give
    // empty text.
    DrawText8x16(canvas.image, 0, 0, 1, 1, 1, std::string(1, static_cast<char>(c.code)));
    EXPECT_EQ(ReadRows(canvas, 0, 16),
              std::vector<uint8_t>(fontTable + c.first, fontTable + c.first + 16))
        << int{c.code};
  }
  for (int code : {123, 200, 255}) {
    GuardedImage canvas(8, 16);
    // Two characters without a glyph still advance the cursor by 2 * 8.
    DrawText8x16(canvas.image, 0, 0, 1, 1, 1, std::string(2, static_cast<char>(code)));
    EXPECT_TRUE(canvas.Painted().empty()) << code;
    EXPECT_EQ(GetTextCursor8x16X(), 16) << code;
  }
  GuardedImage last(8, 8);
  DrawText8x8(last.image, 0, 0, 1, 1, 1, "\xFF");
  EXPECT_EQ(ReadRows(last, 0, 8), std::vector<uint8_t>(fontTable + 2040, fontTable + 2048));
}

TEST_F(TextDrawing, OutlineColourLowersEachChannelDownToZero) {
  struct Case {
    uint16_t r, g, b;
    uint16_t outline;
  };
  const Case cases[] = {{5, 25, 31, Rgb565(0, 5, 21)},
                        {10, 20, 10, Rgb565(0, 0, 0)},
                        {31, 63, 31, Rgb565(21, 43, 21)},
                        {0, 0, 0, Rgb565(0, 0, 0)}};
  for (const Face& face : kFaces) {
    face.glyph('o')[0] = 0x80;
    for (const Case& c : cases) {
      // The nonzero background lets a black outline, which packs to 0, be told from an unpainted
      // pixel.
      GuardedImage canvas(8, 8, 0xAAAA);
      face.drawOutlined(canvas.image, 3, 3, c.r, c.g, c.b, "o");
      for (const test::Point& p : {test::Point{2, 3}, {3, 2}, {4, 3}, {3, 4}}) {
        EXPECT_EQ(canvas.At(p.first, p.second), c.outline) << face.name;
      }
      EXPECT_EQ(canvas.At(3, 3), Rgb565(c.r, c.g, c.b)) << face.name;
    }
  }
}

// The copies cover (2..3, 3), (3..4, 2), (4..5, 3) and (3..4, 4). The main text then repaints (3,
// 3) and (4, 3), leaving six outline pixels and two of the text colour, 8 in all. Being drawn
// last, it also decides the cursor: 3 + 8 = 11.
TEST_F(TextDrawing, MainTextIsDrawnOverTheFourCopies) {
  for (const Face& face : kFaces) {
    face.glyph('o')[0] = 0xC0;  // two pixels side by side
    GuardedImage canvas(10, 8);
    face.drawOutlined(canvas.image, 3, 3, 31, 63, 31, "o");
    const uint16_t outline = Rgb565(21, 43, 21);
    EXPECT_EQ(canvas.At(3, 3), 0xFFFF) << face.name;  // also under the left and right copies
    EXPECT_EQ(canvas.At(4, 3), 0xFFFF) << face.name;
    for (const test::Point& p : {test::Point{2, 3}, {5, 3}, {3, 2}, {4, 2}, {3, 4}, {4, 4}}) {
      EXPECT_EQ(canvas.At(p.first, p.second), outline) << face.name;
    }
    EXPECT_EQ(canvas.Painted().size(), 8u) << face.name;
    EXPECT_EQ(face.cursorX(), 11) << face.name;
    EXPECT_EQ(face.cursorY(), 3) << face.name;
  }
}

// At x = 0 the drawn form puts its left copy at -1, whose second column is visible; the
// cursor form stores -1 as 65535, so its left copy lies wholly outside.
TEST_F(TextDrawing, LeftCopyAtTheLeftEdgeDependsOnTheForm) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    face.glyph('o')[0] = 0x40;  // column 1 only
    const uint16_t outline = Rgb565(21, 43, 21);
    GuardedImage drawn(16, 10);
    face.drawOutlined(drawn.image, 0, 5, 31, 63, 31, "o");
    EXPECT_EQ(drawn.Painted(), (PointSet{{0, 5}, {1, 4}, {2, 5}, {1, 6}, {1, 5}}));
    EXPECT_EQ(drawn.At(0, 5), outline);

    GuardedImage written(16, 10);
    face.setCursor(0, 5);
    face.writeOutlined(written.image, 31, 63, 31, "o");
    EXPECT_EQ(written.Painted(), (PointSet{{1, 4}, {2, 5}, {1, 6}, {1, 5}}));
    EXPECT_EQ(written.At(1, 5), 0xFFFF);
    // The write form puts the cursor back to (0, 5) before the main text, so it ends at 8 whatever
    // the copies did.
    EXPECT_EQ(face.cursorX(), 8);
    EXPECT_EQ(face.cursorY(), 5);
  }
}

// At scale 0 the advance is 0 too, so the cursor stays at the start. Scale 300 is held to 256 for
// the block and the advance alike: the cursor reaches 8 * 256 = 2048, and the canvas is wide
// enough to show a larger block.
TEST_F(TextDrawing, ScaleZeroDrawsNothingAndScalesAbove256DrawAs256) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    face.glyph('a')[0] = 0x80;
    GuardedImage canvas(300, 300);
    SetTextScale(0);
    face.draw(canvas.image, 7, 9, 1, 1, 1, "aaa");
    EXPECT_TRUE(canvas.Painted().empty());
    EXPECT_EQ(face.cursorX(), 7);
    SetTextScale(300);
    face.draw(canvas.image, 0, 0, 1, 1, 1, "a");
    EXPECT_EQ(canvas.Painted(), Rect(0, 0, 255, 255));
    EXPECT_EQ(face.cursorX(), 2048);
  }
}

TEST_F(TextDrawing, TextIsCutTo255Characters) {
  Solid(kFaces[0], 'a');
  // 255 characters take 2040 columns; the 60 spare ones would show a 256th.
  GuardedImage canvas(2100, 8);
  DrawText8x8(canvas.image, 0, 0, 1, 1, 1, std::string(300, 'a'));
  EXPECT_EQ(canvas.Painted(), Rect(0, 0, 255 * 8 - 1, 7));
  EXPECT_EQ(GetTextCursor8x8X(), 255 * 8);
}

TEST_F(TextDrawing, PositionsAtTheEndsOfTheRangeDrawNothing) {
  FillTableWithPattern();
  for (const Face& face : kFaces) {
    SetTextScale(2);
    GuardedImage canvas(8, 8);
    for (int32_t x : {INT_MIN, INT_MAX, INT_MAX - 3}) {
      for (int32_t y : {INT_MIN, INT_MAX}) {
        face.drawOutlined(canvas.image, x, y, 1, 1, 1, "abc");
        // With the other coordinate at 0, the extreme one alone must keep the text off the image.
        // Adding character and block offsets to INT_MAX would overflow 32 bits, so this relies on
        // the drawing code's 64-bit positions.
        face.draw(canvas.image, x, 0, 1, 1, 1, "abc");
        face.draw(canvas.image, 0, y, 1, 1, 1, "abc");
      }
    }
    EXPECT_TRUE(canvas.Painted().empty()) << face.name;
  }
}

}  // namespace
}  // namespace zolt
