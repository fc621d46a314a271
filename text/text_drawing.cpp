#include "text/text_drawing.h"

#include <algorithm>

#include "core/strings.h"
#include "draw/pixels.h"
#include "text/font.h"
#include "text/text_settings.h"

namespace zolt {

namespace {

constexpr int32_t kGlyphWidth = 8;
// Larger scales are drawn as this one.
constexpr int32_t kMaxTextScale = 256;
// The codes of the 8x16 face's first glyph and of its last.
constexpr int32_t kFace8x16FirstCode = 32;
constexpr int32_t kFace8x16LastCode = 122;

// Index in fontTable of row 0 of each face's glyph for a code, or -1 when it has none.
int32_t GlyphStart8x8(uint8_t code) {
  return code * 8;
}
// Codes below 32 read inside the 8x8 face, where the formula points; codes above 122 would
// run past the table and have no glyph.
int32_t GlyphStart8x16(uint8_t code) {
  if (code > kFace8x16LastCode) return -1;
  return kFace8x16Offset + (code - kFace8x16FirstCode) * 16;
}

// What tells the two faces apart: glyph height and addressing, and the cursor they move.
struct Face {
  int32_t rows;
  int32_t (*glyphStart)(uint8_t code);
  void (*setCursor)(int32_t x, int32_t y);
  uint16_t (*cursorX)();
  uint16_t (*cursorY)();
};
constexpr Face kFace8x8{8, GlyphStart8x8, SetTextCursor8x8, GetTextCursor8x8X, GetTextCursor8x8Y};
constexpr Face kFace8x16{16, GlyphStart8x16, SetTextCursor8x16, GetTextCursor8x16X,
                         GetTextCursor8x16Y};

struct Colour {
  uint16_t r;
  uint16_t g;
  uint16_t b;
};

// Each channel lowered by 10, 20 and 10, stopping at 0.
Colour OutlineColour(Colour c) {
  auto lower = [](uint16_t value, uint16_t by) {
    return static_cast<uint16_t>(value < by ? 0 : value - by);
  };
  return {lower(c.r, 10), lower(c.g, 20), lower(c.b, 10)};
}

// Where the outline copies go, in drawing order: left, up, right, down.
constexpr int32_t kOutlineOffsets[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// x + offset as the 32-bit value it is defined to be (wrapping at the ends of the range).
int32_t Offset(int32_t x, int32_t offset) {
  return static_cast<int32_t>(int64_t{x} + offset);
}

// Paints a scale x scale block for every 1 bit of a glyph whose cell's top-left is (left,
// top); bit 7 of a row byte is its leftmost column. Positions are exact 64-bit values.
void DrawGlyph(const Image& image, int64_t left, int64_t top, int32_t scale, const uint8_t* glyph,
               int32_t rows, Colour c) {
  for (int32_t k = 0; k < rows; ++k) {
    const uint8_t bits = glyph[k];
    if (bits == 0) continue;
    for (int32_t j = 0; j < kGlyphWidth; ++j) {
      if ((bits & (0x80 >> j)) == 0) continue;
      const int64_t blockX = left + int64_t{j} * scale;
      const int64_t blockY = top + int64_t{k} * scale;
      for (int32_t dy = 0; dy < scale; ++dy) {
        for (int32_t dx = 0; dx < scale; ++dx) {
          PutPixelRGBClipWide(image, blockX + dx, blockY + dy, c.r, c.g, c.b);
        }
      }
    }
  }
}

// The one text loop behind all eight operations.
void DrawFaceText(const Face& face, const Image& image, int32_t x, int32_t y, Colour c,
                  const std::string& text) {
  const std::string cut = CutText(text);
  const int32_t scale = std::min<int32_t>(textScale, kMaxTextScale);
  const int32_t advance = kGlyphWidth * scale;
  // The cursor is set before any pixel is drawn.
  face.setCursor(Offset(x, static_cast<int32_t>(cut.size()) * advance), y);
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const int32_t start = face.glyphStart(static_cast<uint8_t>(cut[i]));
    if (start < 0) continue;
    const int64_t left = x + static_cast<int64_t>(i) * advance;
    DrawGlyph(image, left, y, scale, fontTable + start, face.rows, c);
  }
}

void WriteFaceText(const Face& face, const Image& image, Colour c, const std::string& text) {
  DrawFaceText(face, image, face.cursorX(), face.cursorY(), c, text);
}

void DrawOutlinedFaceText(const Face& face, const Image& image, int32_t x, int32_t y, Colour c,
                          const std::string& text) {
  const Colour outline = OutlineColour(c);
  for (const auto& [dx, dy] : kOutlineOffsets) {
    DrawFaceText(face, image, Offset(x, dx), Offset(y, dy), outline, text);
  }
  DrawFaceText(face, image, x, y, c, text);
}

// Each copy is placed through the cursor, so it lands where the 16-bit cursor puts it.
void WriteOutlinedFaceText(const Face& face, const Image& image, Colour c,
                           const std::string& text) {
  const Colour outline = OutlineColour(c);
  const int32_t cx = face.cursorX();
  const int32_t cy = face.cursorY();
  for (const auto& [dx, dy] : kOutlineOffsets) {
    face.setCursor(cx + dx, cy + dy);
    WriteFaceText(face, image, outline, text);
  }
  face.setCursor(cx, cy);
  WriteFaceText(face, image, c, text);
}

}  // namespace

void DrawText8x8(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b,
                 const std::string& text) {
  DrawFaceText(kFace8x8, image, x, y, {r, g, b}, text);
}

void WriteText8x8(const Image& image, uint16_t r, uint16_t g, uint16_t b, const std::string& text) {
  WriteFaceText(kFace8x8, image, {r, g, b}, text);
}

void DrawText8x16(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b,
                  const std::string& text) {
  DrawFaceText(kFace8x16, image, x, y, {r, g, b}, text);
}

void WriteText8x16(const Image& image, uint16_t r, uint16_t g, uint16_t b,
                   const std::string& text) {
  WriteFaceText(kFace8x16, image, {r, g, b}, text);
}

void DrawOutlinedText8x8(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g,
                         uint16_t b, const std::string& text) {
  DrawOutlinedFaceText(kFace8x8, image, x, y, {r, g, b}, text);
}

void WriteOutlinedText8x8(const Image& image, uint16_t r, uint16_t g, uint16_t b,
                          const std::string& text) {
  WriteOutlinedFaceText(kFace8x8, image, {r, g, b}, text);
}

void DrawOutlinedText8x16(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g,
                          uint16_t b, const std::string& text) {
  DrawOutlinedFaceText(kFace8x16, image, x, y, {r, g, b}, text);
}

void WriteOutlinedText8x16(const Image& image, uint16_t r, uint16_t g, uint16_t b,
                           const std::string& text) {
  WriteOutlinedFaceText(kFace8x16, image, {r, g, b}, text);
}

}  // namespace zolt
