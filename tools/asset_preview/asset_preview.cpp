/*
 * Draws one picture and writes it to disk: RunAssetPreview loads the assets, DrawAssetPreview
 * paints the canvas and EncodePng supplies the file's bytes. The sheet section takes its places
 * from the sizes of the sheet and the pointer, while the font section starts at a fixed height and
 * moves a running y down. Text size is the shared textScale, which Title and Note set to 1 and
 * leave there, so other scales are set just before drawing.
 */
#include "tools/asset_preview/asset_preview.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "core/memory.h"
#include "draw/pixels.h"
#include "draw/shapes.h"
#include "images/pcx.h"
#include "images/sprite_blits.h"
#include "images/sprite_file.h"
#include "text/font.h"
#include "text/text_drawing.h"
#include "text/text_settings.h"
#include "tools/asset_preview/png_file.h"

namespace zolt::preview {

static const char kUsage[] =
    "usage: asset-preview [ASSETDIR [PNGFILE]]\n"
    "  Draws letters4.pcx, Fonts.fnt and Arrow.spr from ASSETDIR into one picture, PNGFILE.\n";

constexpr int32_t kMargin = 8;
// The rain's spacing at 640 x 480: 30 columns over 640 pixels, 20 rows over 480.
constexpr double kColumnWidth = 640.0 / 30.0;
constexpr int32_t kRowHeight = 24;
constexpr int32_t kRainColumns = 14;
constexpr int32_t kRainRows = 20;
// The shades that a run of the rain takes from its bright top down to its dark bottom cell.
constexpr std::array<int8_t, 9> kRunShades = {-10, -10, -10, -10, -5, 5, 15, 25, 35};

// Channels in the image's own depth, 0..31 for r and b and 0..63 for g, so {31, 63, 31} is full
// white.
struct Colour {
  uint16_t r, g, b;
};
constexpr Colour kTitleColour{31, 63, 31};
constexpr Colour kNoteColour{20, 40, 20};
constexpr Colour kFontColour{28, 58, 28};
constexpr Colour kGreen{6, 63, 8};

// A fixed pseudo-random sequence, so that the picture is the same on every run.
class Sequence {
 public:
  uint32_t Next(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    // Takes the upper 16 bits because the low bits of such a sequence repeat after few steps. n
    // must not be 0; the result is 0..n - 1.
    return (state_ >> 16) % n;
  }

 private:
  uint32_t state_ = 20240601u;
};

// Copies the image into the canvas at (x, y), each pixel as a factor x factor block.
static void PutEnlarged(const Image& canvas, const Image& image, int32_t x, int32_t y,
                        int32_t factor) {
  for (int32_t dy = 0; dy < image.height * factor; ++dy) {
    for (int32_t dx = 0; dx < image.width * factor; ++dx) {
      // Walks the target pixels and divides back: at factor 2, dx 6 and 7 both read source column
      // 3, and no read leaves the image.
      PutPixelClip(canvas, x + dx, y + dy, GetPixel(image, dx / factor, dy / factor));
    }
  }
}

static void FillArea(const Image& canvas, int32_t x, int32_t y, int32_t width, int32_t height,
                     Colour colour) {
  for (int32_t dy = 0; dy < height; ++dy) {
    for (int32_t dx = 0; dx < width; ++dx) {
      PutPixelRGBClip(canvas, x + dx, y + dy, colour.r, colour.g, colour.b);
    }
  }
}

static void Title(const Image& canvas, int32_t x, int32_t y, const std::string& text) {
  SetTextScale(1);
  DrawText8x16(canvas, x, y, kTitleColour.r, kTitleColour.g, kTitleColour.b, text);
}

static void Note(const Image& canvas, int32_t x, int32_t y, const std::string& text) {
  SetTextScale(1);
  DrawText8x8(canvas, x, y, kNoteColour.r, kNoteColour.g, kNoteColour.b, text);
}

// The characters first..last as one string.
static std::string Codes(int32_t first, int32_t last) {
  std::string text;
  for (int32_t code = first; code <= last; ++code) text += static_cast<char>(code);
  return text;
}

// Draws a patch of rain: columns of glyphs cut from the sheet, each cell tinted by the shade
// of its place in a run, as the rain program draws them.
static void DrawRainPatch(const Image& canvas, const Image& sheet, int32_t left, int32_t top) {
  const int32_t cellWidth = sheet.width / 10;
  const int32_t cellHeight = sheet.height / 10;
  std::array<Image, 100> glyphs;
  for (int32_t i = 0; i < 100; ++i) {
    // Each glyph is two pixels narrower and lower than its cell. With 20 x 24 cells, glyph 37 is
    // an 18 x 22 image taken from (140, 72).
    CreateImage(glyphs[i], cellWidth - 2, cellHeight - 2, true);
    GetSprite(sheet, glyphs[i], (i % 10) * cellWidth, (i / 10) * cellHeight);
  }
  Sequence random;
  for (int32_t column = 0; column < kRainColumns; ++column) {
    // Rounds each column on its own, so the fraction of the spacing does not pile up: columns 1, 2
    // and 3 start 21, 43 and 64 pixels from left.
    const int32_t x = left + static_cast<int32_t>(column * kColumnWidth + 0.5);
    const uint32_t phase = random.Next(kRunShades.size());
    for (int32_t row = 0; row < kRainRows; ++row) {
      // The run repeats down the column from its random phase: with phase 7, rows 0 and 1 get 25
      // and 35, and row 2 starts over at -10.
      const int8_t shade = kRunShades[(phase + row) % kRunShades.size()];
      const Image& glyph = glyphs[random.Next(100)];
      PutSpriteTintKeyClip(canvas, glyph, x, top + row * kRowHeight, shade, shade, shade, 0);
    }
  }
  for (Image& glyph : glyphs) FreeImage(glyph);
}

static void DrawSheetSection(const Image& canvas, const Image& sheet, const Image& pointer) {
  Title(canvas, kMargin, kMargin, "letters4.pcx: 100 rain glyphs in 20 x 24 cells");
  const int32_t top = 32;
  PutEnlarged(canvas, sheet, kMargin, top, 2);
  Note(canvas, kMargin, top + 2 * sheet.height + 4, "twice the size");
  // The rest of the section follows from the sheet's size: with 200 x 240 pixels, this column
  // starts at 8 + 400 + 16 = 424 and the rain at 640.
  const int32_t right = kMargin + 2 * sheet.width + 16;
  PutSpriteClip(canvas, sheet, right, top);
  Note(canvas, right, top + sheet.height + 4, "own size");

  const int32_t pointerTop = top + sheet.height + 40;
  Title(canvas, right, pointerTop - 20, "Arrow.spr");
  // The width holds the pointer once at its own size and once at four times, with 4 pixels before,
  // 8 between and 12 after; the height leaves 4 above and below the large copy.
  FillArea(canvas, right, pointerTop, 24 + 5 * pointer.width, 8 + 4 * pointer.height, {12, 24, 12});
  PutSpriteKeyClip(canvas, pointer, right + 4, pointerTop + 4, 0);
  Image big;
  // PutEnlarged writes every pixel and knows no key, so the large pointer is built in a temporary
  // image and reaches the canvas through the keyed blit, like the small one.
  CreateImage(big, 4 * pointer.width, 4 * pointer.height, true);
  PutEnlarged(big, pointer, 0, 0, 4);
  PutSpriteKeyClip(canvas, big, right + 12 + pointer.width, pointerTop + 4, 0);
  FreeImage(big);

  const int32_t rainLeft = right + sheet.width + 16;
  DrawRainPatch(canvas, sheet, rainLeft, top);
  Note(canvas, rainLeft, top + kRainRows * kRowHeight + 4, "tinted as the rain draws them");
}

// Every glyph from first to last, perRow to a line, at the scale.
static void DrawFaceTable(const Image& canvas, int32_t y, int32_t first, int32_t last,
                          int32_t perRow, uint16_t scale, int32_t rowHeight, bool tall) {
  SetTextScale(scale);
  // Codes 32 to 126 at 32 to a line give lines starting at 32, 64 and 96, the last one 31
  // characters long. The callers step y by three line heights, so a wider range or a smaller
  // perRow needs larger steps there.
  for (int32_t code = first, line = 0; code <= last; code += perRow, ++line) {
    const std::string text = Codes(code, std::min(last, code + perRow - 1));
    const int32_t lineY = y + line * rowHeight * scale;
    if (tall) {
      DrawText8x16(canvas, kMargin, lineY, kFontColour.r, kFontColour.g, kFontColour.b, text);
    } else {
      DrawText8x8(canvas, kMargin, lineY, kFontColour.r, kFontColour.g, kFontColour.b, text);
    }
  }
}

static const char kSample[] = "The quick brown fox jumps over the lazy dog: 0123456789.";
static const char kCapitals[] = "SPHINX OF BLACK QUARTZ, JUDGE MY VOW! (x + y) * z = 42?";

static void DrawFaceSections(const Image& canvas) {
  // Fixed, so the section above must end before it: with a sheet 240 pixels high, its lowest notes
  // start at 516 and are 8 high.
  int32_t y = 552;
  Title(canvas, kMargin, y,
        "Fonts.fnt, 8x8 face: codes 32 to 126 at scale 1 and 2, then 176 to 223 and 254");
  y += 24;
  DrawFaceTable(canvas, y, 32, 126, 32, 1, 10, false);
  y += 3 * 10 + 4;
  DrawFaceTable(canvas, y, 32, 126, 32, 2, 9, false);
  y += 3 * 18 + 4;
  SetTextScale(2);
  DrawText8x8(canvas, kMargin, y, kFontColour.r, kFontColour.g, kFontColour.b,
              Codes(176, 223) + static_cast<char>(254));
  y += 22;
  SetTextScale(1);
  DrawText8x8(canvas, kMargin, y, kFontColour.r, kFontColour.g, kFontColour.b, kSample);
  // The 56 characters of kSample take 448 pixels at scale 1, so the text at +480 clears them, and
  // its own 55 end at 928, inside the canvas width of 960.
  DrawText8x8(canvas, kMargin + 480, y, kGreen.r, kGreen.g, kGreen.b, kCapitals);
  y += 12;
  SetTextScale(2);
  DrawText8x8(canvas, kMargin, y, kFontColour.r, kFontColour.g, kFontColour.b, kSample);

  y += 28;
  Title(canvas, kMargin, y, "Fonts.fnt, 8x16 face: codes 32 to 122 at scale 1 and 2");
  y += 24;
  DrawFaceTable(canvas, y, 32, 122, 32, 1, 18, true);
  y += 3 * 18 + 4;
  DrawFaceTable(canvas, y, 32, 122, 32, 2, 17, true);
  y += 3 * 34 + 4;
  SetTextScale(1);
  DrawText8x16(canvas, kMargin, y, kFontColour.r, kFontColour.g, kFontColour.b, kSample);
  DrawOutlinedText8x16(canvas, kMargin + 480, y, kGreen.r, kGreen.g, kGreen.b, kCapitals);
  y += 20;
  SetTextScale(2);
  // This last line starts at y = 938 and is 32 pixels high, so it ends at 970 of the canvas's
  // 1000.
  DrawText8x16(canvas, kMargin, y, kFontColour.r, kFontColour.g, kFontColour.b, kSample);
  SetTextScale(1);
}

void DrawAssetPreview(const Image& canvas, const Image& sheet, const Image& pointer) {
  FillImage(canvas, 0);
  DrawSheetSection(canvas, sheet, pointer);
  DrawFaceSections(canvas);
  DrawRectRGBClip(canvas, 0, 0, canvas.maxX, canvas.maxY, 8, 16, 8);
}

static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing first pushes out the buffered bytes, so good() also covers a write that fails only
  // then. A failed open shows here too.
  out.close();
  return out.good();
}

int RunAssetPreview(const std::vector<std::string>& arguments, const std::string& defaultAssetDir,
                    const std::string& defaultPngFile, std::ostream& output, std::ostream& errors) {
  if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
    output << kUsage;
    return 0;
  }
  if (arguments.size() > 2) {
    errors << kUsage;
    return 2;
  }
  const std::filesystem::path assetDir = arguments.empty() ? defaultAssetDir : arguments[0];
  const std::string pngFile = arguments.size() < 2 ? defaultPngFile : arguments[1];
  Image sheet, pointer, canvas;
  LoadPcx((assetDir / "letters4.pcx").string(), "", sheet);
  LoadSprite((assetDir / "Arrow.spr").string(), "", pointer);
  LoadFont((assetDir / "Fonts.fnt").string());
  CreateImage(canvas, kCanvasWidth, kCanvasHeight, true);
  DrawAssetPreview(canvas, sheet, pointer);
  // The outcome is kept until the three images are freed, so the failure path frees them as well.
  const bool written = WriteBytes(pngFile, EncodePng(canvas));
  FreeImage(canvas);
  FreeImage(pointer);
  FreeImage(sheet);
  if (!written) {
    errors << "asset-preview: " << pngFile << ": cannot be written\n";
    return 1;
  }
  return 0;
}

}  // namespace zolt::preview
