#include "app/glyph_sheet.h"

#include "core/rgb565.h"

namespace drizel {

// The stroke colour in RGB565 channels: green with a little red and blue, so that the rain's
// brightest shade (a factor of -10) turns a stroke pale green while the glow stays green.
constexpr int32_t kStrokeRed = 5;
constexpr int32_t kStrokeGreen = 63;
constexpr int32_t kStrokeBlue = 8;

// Light of a background pixel beside a stroke (sharing a side with it). The glow is one pixel
// wide and pure green: the rain brightens most cells by adding the same amount to every
// channel, which turns any fainter or wider halo into grey specks around the glyph.
constexpr int32_t kGlowLight = 96;
// Light of a pixel that joins two squares that meet only corner to corner, so that diagonal
// strokes run on without gaps; dimmer than the strokes, like an anti-aliased edge.
constexpr int32_t kBridgeLight = 160;

// True where the glyph area's pixel (x, y) lies on a stroke.
static bool OnStroke(const GlyphBitmap& design, int32_t x, int32_t y) {
  const int32_t left = (kGlyphWidth - design.width * kStrokeScale) / 2;
  const int32_t top = (kGlyphHeight - design.height * kStrokeScale) / 2;
  if (x < left || y < top) return false;
  return design.InkAt((x - left) / kStrokeScale, (y - top) / kStrokeScale);
}

static bool StrokeAt(const std::vector<bool>& stroke, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < kGlyphWidth && y < kGlyphHeight && stroke[y * kGlyphWidth + x];
}

// True when the pixel has strokes beside it on one side and above or below it, while the
// pixel across that corner is dark: the notch between two squares of a diagonal.
static bool IsBridge(const std::vector<bool>& stroke, int32_t x, int32_t y) {
  for (int32_t dx : {-1, 1}) {
    for (int32_t dy : {-1, 1}) {
      if (StrokeAt(stroke, x + dx, y) && StrokeAt(stroke, x, y + dy) &&
          !StrokeAt(stroke, x + dx, y + dy)) {
        return true;
      }
    }
  }
  return false;
}

// True when a stroke pixel lies left, right, above or below the pixel.
static bool BesideStroke(const std::vector<bool>& stroke, int32_t x, int32_t y) {
  return StrokeAt(stroke, x - 1, y) || StrokeAt(stroke, x + 1, y) || StrokeAt(stroke, x, y - 1) ||
         StrokeAt(stroke, x, y + 1);
}

std::vector<int32_t> GlyphLight(const GlyphBitmap& design) {
  std::vector<bool> stroke(kGlyphWidth * kGlyphHeight);
  for (int32_t y = 0; y < kGlyphHeight; ++y) {
    for (int32_t x = 0; x < kGlyphWidth; ++x) stroke[y * kGlyphWidth + x] = OnStroke(design, x, y);
  }
  std::vector<int32_t> light(kGlyphWidth * kGlyphHeight, 0);
  for (int32_t y = 0; y < kGlyphHeight; ++y) {
    for (int32_t x = 0; x < kGlyphWidth; ++x) {
      int32_t& pixel = light[y * kGlyphWidth + x];
      if (stroke[y * kGlyphWidth + x]) {
        pixel = kFullLight;
      } else if (IsBridge(stroke, x, y)) {
        pixel = kBridgeLight;
      } else if (BesideStroke(stroke, x, y)) {
        pixel = kGlowLight;
      }
    }
  }
  return light;
}

// The stroke colour scaled by light / kFullLight, each channel rounded to the nearest level;
// glow keeps only the green.
static uint16_t LitColour(int32_t light) {
  const auto scaled = [light](int32_t channel) {
    return (channel * light + kFullLight / 2) / kFullLight;
  };
  if (light <= kGlowLight) return zolt::rgb565::Compose(0, scaled(kStrokeGreen), 0);
  return zolt::rgb565::Compose(scaled(kStrokeRed), scaled(kStrokeGreen), scaled(kStrokeBlue));
}

std::vector<uint16_t> BuildGlyphSheet(const std::vector<GlyphBitmap>& glyphs) {
  std::vector<uint16_t> sheet(kSheetWidth * kSheetHeight, 0);
  for (const GlyphBitmap& design : glyphs) {
    const int32_t cellX = (design.number % kSheetColumns) * kCellWidth;
    const int32_t cellY = (design.number / kSheetColumns) * kCellHeight;
    const std::vector<int32_t> light = GlyphLight(design);
    for (int32_t y = 0; y < kGlyphHeight; ++y) {
      for (int32_t x = 0; x < kGlyphWidth; ++x) {
        sheet[(cellY + y) * kSheetWidth + cellX + x] = LitColour(light[y * kGlyphWidth + x]);
      }
    }
  }
  return sheet;
}

}  // namespace drizel
