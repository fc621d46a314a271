#include "draw/shapes.h"

#include <algorithm>
#include <cmath>

#include "draw/pixels.h"
#include "draw/spans.h"

namespace zolt {

namespace {

// Calls visit(v) for every v from first to last, both included, counting up or down. The
// loop ends on equality, so no counter ever steps past the end of the 32-bit range.
template <typename Visit>
void ForEachBetween(int32_t first, int32_t last, Visit visit) {
  const int32_t step = first <= last ? 1 : -1;
  for (int32_t v = first;; v += step) {
    visit(v);
    if (v == last) break;
  }
}

// The integer circle walk shared by the outline and the filled disc: step(x, y) for each
// octant point from (0, radius) while x <= y. The decision value needs more than 32 bits for
// the largest radii.
template <typename Step>
void WalkCircle(int32_t radius, Step step) {
  int64_t x = 0;
  int64_t y = radius;
  int64_t d = 3 - 2 * int64_t{radius};
  while (x <= y) {
    step(x, y);
    if (d >= 0) {
      d += 4 * (x - y) + 10;
      --y;
    } else {
      d += 4 * x + 6;
    }
    ++x;
  }
}

// 32-bit two's-complement arithmetic without C++ overflow: the triangle's edge positions are
// defined on wrapping 32-bit sums, differences, products and truncating quotients.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapDivide(int32_t a, int32_t b) {
  // The one quotient that does not fit: the most negative value divided by -1 wraps to itself.
  if (b == -1) return WrapSubtract(0, a);
  return a / b;
}

// x on the edge from (x0, y0) to (x1, y1) at row y: x0 + (y - y0) * (x1 - x0) div (y1 - y0).
constexpr int32_t EdgeX(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t y) {
  return WrapAdd(x0, WrapDivide(WrapMultiply(WrapSubtract(y, y0), WrapSubtract(x1, x0)),
                                WrapSubtract(y1, y0)));
}

struct Vertex {
  int32_t x;
  int32_t y;
};

// Rows first to last of one part of the triangle, each from the edge positions that edges(y)
// gives. Only rows and columns inside the image are visited; what is written is the same as
// writing every pixel of the row with PutPixelClip.
template <typename Edges>
void FillTriangleRows(const Image& image, int32_t first, int32_t last, uint16_t colour,
                      Edges edges) {
  first = std::max(first, 0);
  last = std::min(last, image.maxY);
  for (int32_t y = first; y <= last; ++y) {
    const auto [xa, xb] = edges(y);
    const int32_t left = std::max(std::min(xa, xb), 0);
    const int32_t right = std::min(std::max(xa, xb), image.maxX);
    for (int32_t x = left; x <= right; ++x) PutPixelClip(image, x, y, colour);
  }
}

}  // namespace

void DrawRectRGBClip(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t r,
                     uint16_t g, uint16_t b) {
  ForEachBetween(x1, x2, [&](int32_t x) {
    PutPixelRGBClip(image, x, y1, r, g, b);
    PutPixelRGBClip(image, x, y2, r, g, b);
  });
  ForEachBetween(y1, y2, [&](int32_t y) {
    PutPixelRGBClip(image, x1, y, r, g, b);
    PutPixelRGBClip(image, x2, y, r, g, b);
  });
}

void DrawCircleRGBClip(const Image& image, int32_t cx, int32_t cy, int32_t radius, uint16_t r,
                       uint16_t g, uint16_t b) {
  const int64_t x0 = cx;
  const int64_t y0 = cy;
  WalkCircle(radius, [&](int64_t x, int64_t y) {
    PutPixelRGBClipWide(image, x0 + x, y0 - y, r, g, b);
    PutPixelRGBClipWide(image, x0 - x, y0 - y, r, g, b);
    PutPixelRGBClipWide(image, x0 + x, y0 + y, r, g, b);
    PutPixelRGBClipWide(image, x0 - x, y0 + y, r, g, b);
    PutPixelRGBClipWide(image, x0 - y, y0 + x, r, g, b);
    PutPixelRGBClipWide(image, x0 + y, y0 + x, r, g, b);
    PutPixelRGBClipWide(image, x0 - y, y0 - x, r, g, b);
    PutPixelRGBClipWide(image, x0 + y, y0 - x, r, g, b);
  });
}

void FillCircle(const Image& image, int32_t cx, int32_t cy, int32_t radius, uint16_t colour) {
  // The caller keeps the disc inside the image, so every end below fits 32 bits.
  WalkCircle(radius, [&](int64_t x64, int64_t y64) {
    const auto x = static_cast<int32_t>(x64);
    const auto y = static_cast<int32_t>(y64);
    DrawHSpan(image, cx - x, cx + x, cy - y, colour);
    DrawHSpan(image, cx - x, cx + x, cy + y, colour);
    DrawHSpan(image, cx - y, cx + y, cy + x, colour);
    DrawHSpan(image, cx - y, cx + y, cy - x, colour);
  });
}

void DrawCircleStepRGBClip(const Image& image, int16_t cx, int16_t cy, int16_t radius, uint16_t r,
                           uint16_t g, uint16_t b, double step) {
  if (!(step > 0)) return;  // also refuses a step that is not a number
  const int32_t radiusSquared = int32_t{radius} * radius;
  double t = radius;
  while (true) {
    const auto a = static_cast<int16_t>(std::sqrt(std::max(radiusSquared - t * t, 0.0)));
    const auto column = static_cast<int16_t>(t);
    PutPixelRGBClip(image, cx + column, cy - a, r, g, b);
    PutPixelRGBClip(image, cx + column, cy + a, r, g, b);
    PutPixelRGBClip(image, cx - column, cy - a, r, g, b);
    PutPixelRGBClip(image, cx - column, cy + a, r, g, b);
    const double next = t - step;
    // A step too small to change t would trace forever; the points would all be the same.
    if (next <= 0 || next == t) break;
    t = next;
  }
}

void FillTriangleClip(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3, uint16_t colour) {
  Vertex v[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  std::sort(v, v + 3, [](const Vertex& p, const Vertex& q) { return p.y < q.y; });
  const Vertex a = v[0];
  const Vertex b = v[1];
  const Vertex c = v[2];
  if (b.y != a.y) {
    FillTriangleRows(image, a.y, b.y, colour, [&](int32_t y) {
      return std::pair{EdgeX(a.x, a.y, b.x, b.y, y), EdgeX(a.x, a.y, c.x, c.y, y)};
    });
  }
  if (c.y != b.y) {
    FillTriangleRows(image, b.y, c.y, colour, [&](int32_t y) {
      return std::pair{EdgeX(a.x, a.y, c.x, c.y, y), EdgeX(b.x, b.y, c.x, c.y, y)};
    });
  }
}

}  // namespace zolt
