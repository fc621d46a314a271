#include "images/scale_rotate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "core/startup.h"
#include "draw/line_walk.h"
#include "draw/pixels.h"

namespace zolt {
namespace {

// Room in the edge table of the rotated drawing.
constexpr int32_t kEdgeCapacity = 1024;

// A sample step as a whole number of pixels and a 16-bit fraction. The fraction is scaled
// by 65535, not 65536, so the walk never runs ahead of the exact ratio and never past the
// last sample.
struct SampleStep {
  int64_t whole = 0;
  uint16_t fraction = 0;
};

SampleStep SplitRatio(double ratio) {
  const double whole = std::trunc(ratio);
  return {static_cast<int64_t>(whole),
          static_cast<uint16_t>(std::trunc((ratio - whole) * 65535.0))};
}

// How far the sample position moves: the whole step, and one more when adding the fraction
// overflows the 16-bit accumulator.
int64_t Advance(const SampleStep& step, uint16_t& accumulator) {
  const uint32_t sum = uint32_t{accumulator} + step.fraction;
  accumulator = static_cast<uint16_t>(sum);
  return step.whole + (sum >> 16);
}

bool HasPixels(const Image& image) {
  return image.pixels != nullptr && image.width > 0 && image.height > 0;
}

struct Point {
  int64_t x;
  int64_t y;
};

// An angle of any size turned into a table index 0..360.
int32_t NormaliseAngle(int64_t degrees) {
  if (degrees < 0) degrees += (std::llabs(degrees / 360) + 1) * 360;
  if (degrees > 360) degrees %= 360;
  return static_cast<int32_t>(degrees);
}

// The corner at the given direction from the centre. The products are formed in extended
// precision and truncated toward zero, which places the corners of an even-sized square one
// pixel inside the exact ones (11.31... x 0.7071... falls just below 8).
Point Corner(int32_t cx, int32_t cy, long double radius, int64_t degrees) {
  const int32_t a = NormaliseAngle(degrees);
  const auto dx = static_cast<int64_t>(static_cast<long double>(cosTable[a]) * radius);
  const auto dy = static_cast<int64_t>(static_cast<long double>(sinTable[a]) * radius);
  return {cx + dx, cy - dy};
}

// The square's radius: sqrt(2 * (t div 2)) with t = (size >> 1) * size in 32 bits, which is
// half the diagonal for an even size. Negative when t is, which happens only for sizes so
// large that the product wraps; such a square is not drawn.
double SquareRadius(int32_t size) {
  const int32_t t = WrapMultiply(size >> 1, size);
  if (t < 0) return -1.0;
  return std::sqrt(static_cast<double>(t & ~int32_t{1}));
}

struct EdgeOffset {
  int32_t x;
  int32_t y;
};

// The rows of the square: every row is the edge from B to A, moved to one point of the edge
// from B to C; texels are stepped along the row and from row to row. kClipped tests every
// pixel against the destination; otherwise the whole square is known to lie inside it.
template <bool kKeyed, bool kClipped>
void DrawRows(const Image& texture, const Image& destination, Point b, Point c,
              const EdgeOffset* edge, int32_t n, int32_t rowCount, uint16_t key) {
  const SampleStep columnStep = SplitRatio(static_cast<double>(texture.maxX) / n);
  const SampleStep rowStep = SplitRatio(static_cast<double>(texture.maxY) / rowCount);
  uint16_t columnAccumulator = 0;  // carried from row to row, never reset
  uint16_t rowAccumulator = 0;
  int64_t v = 0;
  auto drawRow = [&](int64_t px, int64_t py) {
    const uint16_t* texels = PixelAddress(texture, 0, v);
    int64_t u = 0;
    for (int32_t i = 0; i < n; ++i) {
      const uint16_t texel = texels[u];
      const int64_t x = px + edge[i].x;
      const int64_t y = py + edge[i].y;
      const bool drawn =
          (!kKeyed || texel != key) &&
          (!kClipped || (x >= 0 && y >= 0 && x < destination.width && y < destination.height));
      if (drawn) *PixelAddress(destination, x, y) = texel;
      u += Advance(columnStep, columnAccumulator);
    }
    v += Advance(rowStep, rowAccumulator);
  };
  WalkLine<true>(static_cast<int32_t>(b.x), static_cast<int32_t>(b.y), static_cast<int32_t>(c.x),
                 static_cast<int32_t>(c.y), drawRow);
}

template <bool kKeyed>
void DrawTurnedSquare(const Image& texture, const Image& destination, int32_t cx, int32_t cy,
                      int32_t size, int32_t angle, uint16_t key) {
  if (!HasPixels(texture) || !HasPixels(destination)) return;
  const double radius = SquareRadius(size);
  if (radius < 0) return;
  const Point a = Corner(cx, cy, radius, int64_t{angle} + 45);
  const Point b = Corner(cx, cy, radius, int64_t{angle} + 135);
  const Point c = Corner(cx, cy, radius, int64_t{angle} + 225);
  const Point d = {a.x + c.x - b.x, a.y + c.y - b.y};
  // Every pixel drawn lies in the box of the four corners.
  const int64_t left = std::min({a.x, b.x, c.x, d.x});
  const int64_t right = std::max({a.x, b.x, c.x, d.x});
  const int64_t top = std::min({a.y, b.y, c.y, d.y});
  const int64_t bottom = std::max({a.y, b.y, c.y, d.y});
  if (right < 0 || bottom < 0 || left >= destination.width || top >= destination.height) return;

  const int64_t n = std::llabs(a.x - b.x) + std::llabs(a.y - b.y) + 1;
  if (n > kEdgeCapacity) return;
  std::array<EdgeOffset, kEdgeCapacity> edge;
  int32_t stored = 0;
  WalkLine<true>(
      static_cast<int32_t>(b.x), static_cast<int32_t>(b.y), static_cast<int32_t>(a.x),
      static_cast<int32_t>(a.y), [&](int32_t x, int32_t y) {
        if (stored < kEdgeCapacity) {
          edge[stored++] = {static_cast<int32_t>(x - b.x), static_cast<int32_t>(y - b.y)};
        }
      });
  const int32_t rowCount = static_cast<int32_t>(std::llabs(c.x - b.x) + std::llabs(c.y - b.y) + 1);
  const bool inside =
      left >= 0 && top >= 0 && right < destination.width && bottom < destination.height;
  if (inside) {
    DrawRows<kKeyed, false>(texture, destination, b, c, edge.data(), stored, rowCount, key);
  } else {
    DrawRows<kKeyed, true>(texture, destination, b, c, edge.data(), stored, rowCount, key);
  }
}

constexpr bool kKeyed = true;
constexpr bool kNoKey = false;

}  // namespace

void ScaleImage(const Image& source, const Image& destination) {
  if (!HasPixels(source) || !HasPixels(destination)) return;
  const SampleStep columnStep =
      SplitRatio(static_cast<double>(source.width) / static_cast<double>(destination.width));
  const SampleStep rowStep =
      SplitRatio(static_cast<double>(source.height) / static_cast<double>(destination.height));
  uint16_t* out = destination.pixels;
  uint16_t rowAccumulator = 0;
  int64_t row = 0;
  for (int32_t y = 0; y < destination.height; ++y) {
    const uint16_t* in = PixelAddress(source, 0, row);
    uint16_t columnAccumulator = 0;
    int64_t column = 0;
    for (int32_t x = 0; x < destination.width; ++x) {
      *out++ = in[column];
      column += Advance(columnStep, columnAccumulator);
    }
    row += Advance(rowStep, rowAccumulator);
  }
}

void RotateImage180(const Image& source, const Image& destination) {
  if (source.pixels == nullptr || destination.pixels == nullptr) return;
  // A smaller destination would be written past its end.
  if (destination.width < source.width || destination.height < source.height) return;
  for (int32_t x = 0; x <= source.maxX; ++x) {
    for (int32_t y = 0; y <= source.maxY; ++y) {
      PutPixel(destination, x, y, GetPixel(source, source.maxX - x, source.maxY - y));
    }
  }
}

void DrawRotated(const Image& texture, const Image& destination, int32_t cx, int32_t cy,
                 int32_t size, int32_t angle) {
  DrawTurnedSquare<kNoKey>(texture, destination, cx, cy, size, angle, 0);
}

void DrawRotatedKey(const Image& texture, const Image& destination, int32_t cx, int32_t cy,
                    int32_t size, int32_t angle, uint16_t key) {
  DrawTurnedSquare<kKeyed>(texture, destination, cx, cy, size, angle, key);
}

int32_t LinePointCount8(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return static_cast<int32_t>(std::max(std::llabs(int64_t{x2} - x1), std::llabs(int64_t{y2} - y1)) +
                              1);
}

int32_t LinePointCount4(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return static_cast<int32_t>(std::llabs(int64_t{x2} - x1) + std::llabs(int64_t{y2} - y1) + 1);
}

}  // namespace zolt
