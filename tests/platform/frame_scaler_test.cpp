#include "platform/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "support/cpu_path_printer.h"

namespace zolt::platform {
namespace {

constexpr PixelLayout kXrgb8888 = {4, 16, 8, 0, 0};
constexpr PixelLayout kXbgr8888 = {4, 0, 8, 16, 0};
constexpr PixelLayout kArgb8888 = {4, 16, 8, 0, 0xFF000000};
constexpr PixelLayout kRgb565 = {2, 11, 5, 0, 0};
constexpr PixelLayout kBgr565 = {2, 0, 5, 11, 0};

// A frame scaled into a destination of tightly packed rows.
std::vector<uint8_t> Scale(const std::vector<uint16_t>& source, int32_t sourceWidth,
                           int32_t sourceHeight, int32_t width, int32_t height,
                           const PixelLayout& layout, ScaleFilter filter) {
  FrameScale scale;
  EXPECT_TRUE(PlanFrameScale(scale, sourceWidth, sourceHeight, width, height, layout, filter));
  const std::ptrdiff_t pitch = std::ptrdiff_t{width} * layout.bytesPerPixel;
  std::vector<uint8_t> out(static_cast<std::size_t>(pitch * height), 0xEE);
  ScaleFrame(scale, source.data(), std::ptrdiff_t{sourceWidth} * 2, out.data(), pitch);
  return out;
}

uint32_t Pixel32(const std::vector<uint8_t>& bytes, int32_t width, int32_t x, int32_t y) {
  uint32_t pixel;
  std::memcpy(&pixel, &bytes[(static_cast<std::size_t>(y) * width + x) * 4], 4);
  return pixel;
}

// Red in the top left corner, green in the top right, blue in the bottom left, black in the
// bottom right. Sampling at pixel centres, destination column x sits at (x + 0.5) * 2/5 - 0.5
// source columns: -0.3 (held at 0), 0.1, 0.5, 0.9 and 1.3 (held at 1). In 128ths the left
// column weighs 128, 116, 64, 13 and 0 (the fractions cut to 7 bits), the right one 0, 12,
// 64, 115 and 128; rows alike. A channel at 255 in one corner gives 255 x its two weights /
// 128^2, rounded.
TEST(ScaleFrameLinear, TwoByTwoToFiveByFiveWorkedByHand) {
  const std::vector<uint16_t> source = {0xF800, 0x07E0, 0x001F, 0x0000};
  const std::vector<uint8_t> out = Scale(source, 2, 2, 5, 5, kXrgb8888, ScaleFilter::kLinear);
  const int red[5][5] = {{255, 231, 128, 26, 0},
                         {231, 209, 116, 23, 0},
                         {128, 116, 64, 13, 0},
                         {26, 23, 13, 3, 0},
                         {0, 0, 0, 0, 0}};
  const int green[5][5] = {{0, 24, 128, 229, 255},
                           {0, 22, 116, 208, 231},
                           {0, 12, 64, 115, 128},
                           {0, 2, 13, 23, 26},
                           {0, 0, 0, 0, 0}};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint32_t pixel = Pixel32(out, 5, x, y);
      EXPECT_EQ(int(pixel >> 16 & 0xFF), red[y][x]) << x << "," << y;
      EXPECT_EQ(int(pixel >> 8 & 0xFF), green[y][x]) << x << "," << y;
      EXPECT_EQ(int(pixel & 0xFF), green[x][y]) << x << "," << y;  // blue: green's transpose
      EXPECT_EQ(pixel >> 24, 0u);
    }
  }
}

// Three columns to five: the centres (x + 0.5) * 3/5 fall in columns 0, 0, 1, 2, 2; two rows
// to three: rows 0, 1, 1.
TEST(ScaleFrameNearest, ThreeByTwoToFiveByThreeWorkedByHand) {
  const std::vector<uint16_t> source = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  const std::vector<uint8_t> out = Scale(source, 3, 2, 5, 3, kXrgb8888, ScaleFilter::kNearest);
  const uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, w = 0xFFFFFF, k = 0, grey = 0x848284;
  const uint32_t expected[3][5] = {{r, r, g, b, b}, {w, w, k, grey, grey}, {w, w, k, grey, grey}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel32(out, 5, x, y), expected[y][x]) << x << "," << y;
  }
}

// The pixel formats SDL gives window surfaces under X11, at the same size (a plain
// conversion). Channels widen with their top bits repeated: 5-bit 16 becomes 132.
TEST(ScaleFrame, ConvertsIntoEachSurfaceFormat) {
  const std::vector<uint16_t> source = {0x8410, 0xF800, 0x07E0, 0x001F};
  struct Case {
    PixelLayout layout;
    uint32_t expected[4];
  };
  const Case cases[] = {
      {kXrgb8888, {0x848284, 0xFF0000, 0x00FF00, 0x0000FF}},
      {kXbgr8888, {0x848284, 0x0000FF, 0x00FF00, 0xFF0000}},
      {kArgb8888, {0xFF848284, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
      {kRgb565, {0x8410, 0xF800, 0x07E0, 0x001F}},
      {kBgr565, {0x8410, 0x001F, 0x07E0, 0xF800}},
  };
  for (const ScaleFilter filter : {ScaleFilter::kLinear, ScaleFilter::kNearest}) {
    for (const Case& c : cases) {
      const std::vector<uint8_t> out = Scale(source, 2, 2, 2, 2, c.layout, filter);
      for (int i = 0; i < 4; ++i) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, &out[i * c.layout.bytesPerPixel], c.layout.bytesPerPixel);
        EXPECT_EQ(pixel, c.expected[i]) << int(c.layout.bytesPerPixel) << " bytes, pixel " << i;
      }
    }
  }
}

// Two-byte surfaces take the bilinear result cut to 5-6-5: a red edge halfway to black.
TEST(ScaleFrameLinear, TwoBytePixelsKeepTheTopBitsOfTheBlend) {
  const std::vector<uint16_t> source = {0xF800, 0x0000};
  const std::vector<uint8_t> out = Scale(source, 2, 1, 4, 1, kRgb565, ScaleFilter::kLinear);
  // Columns at -0.25 (held), 0.25, 0.75, 1.25 (held): red 255, 191, 64, 0.
  const uint16_t expected[4] = {31 << 11, (191 >> 3) << 11, (64 >> 3) << 11, 0};
  for (int x = 0; x < 4; ++x) {
    uint16_t pixel;
    std::memcpy(&pixel, &out[x * 2], 2);
    EXPECT_EQ(pixel, expected[x]) << x;
  }
}

TEST(PlanFrameScale, RefusesSizesAndLayoutsItCannotScale) {
  FrameScale scale;
  EXPECT_FALSE(PlanFrameScale(scale, 0, 480, 800, 600, kXrgb8888, ScaleFilter::kLinear));
  EXPECT_FALSE(PlanFrameScale(scale, 640, 480, 800, -1, kXrgb8888, ScaleFilter::kLinear));
  EXPECT_FALSE(PlanFrameScale(scale, 40000, 480, 800, 600, kXrgb8888, ScaleFilter::kLinear));
  const PixelLayout overlapping = {4, 16, 12, 0, 0};
  const PixelLayout fillOnAChannel = {4, 16, 8, 0, 0xFF};
  const PixelLayout threeBytes = {3, 16, 8, 0, 0};
  const PixelLayout rgb555 = {2, 10, 5, 0, 0};
  for (const PixelLayout& layout : {overlapping, fillOnAChannel, threeBytes, rgb555}) {
    EXPECT_FALSE(IsScalableLayout(layout));
    EXPECT_FALSE(PlanFrameScale(scale, 64, 48, 80, 60, layout, ScaleFilter::kNearest));
  }
}

// Nearest sampling against the obvious per-pixel reference, over ratios that take each of its
// routes: the same size, whole ratios (pixels repeated, rows copied), and others.
TEST(ScaleFrameNearest, MatchesTheCentreSampleOfEveryPixel) {
  std::mt19937 random(7);
  struct Size {
    int32_t sourceWidth, sourceHeight, width, height;
  };
  const Size sizes[] = {{16, 9, 16, 9},   {16, 9, 32, 18},  {16, 9, 48, 27},
                        {20, 15, 25, 19}, {25, 19, 20, 15}, {7, 3, 33, 5}};
  for (const Size& s : sizes) {
    std::vector<uint16_t> source(static_cast<std::size_t>(s.sourceWidth * s.sourceHeight));
    for (uint16_t& pixel : source) pixel = static_cast<uint16_t>(random());
    const std::vector<uint8_t> out = Scale(source, s.sourceWidth, s.sourceHeight, s.width, s.height,
                                           kXbgr8888, ScaleFilter::kNearest);
    const std::vector<uint8_t> converted =
        Scale(source, s.sourceWidth, s.sourceHeight, s.sourceWidth, s.sourceHeight, kXbgr8888,
              ScaleFilter::kNearest);
    for (int32_t y = 0; y < s.height; ++y) {
      for (int32_t x = 0; x < s.width; ++x) {
        const int32_t sx = (2 * x + 1) * s.sourceWidth / (2 * s.width);
        const int32_t sy = (2 * y + 1) * s.sourceHeight / (2 * s.height);
        ASSERT_EQ(Pixel32(out, s.width, x, y), Pixel32(converted, s.sourceWidth, sx, sy))
            << s.width << "x" << s.height << " at " << x << "," << y;
      }
    }
  }
}

// The obvious bilinear reference for whole ratios (the same size, twice, three times), whose
// sample positions fall on quarters or thirds of a pixel and come out the same in floating
// point: each channel widened to 8 bits, left * (128 - w) + right * w across with the
// fraction cut to 128ths, then the two rows weighed alike and rounded.
uint32_t ReferenceLinearPixel(const std::vector<uint16_t>& source, int32_t sourceWidth,
                              int32_t sourceHeight, int32_t width, int32_t height, int32_t x,
                              int32_t y) {
  const auto sample = [](int32_t at, int32_t size, int32_t sourceSize, int32_t& first) {
    const double position =
        std::clamp((at + 0.5) * sourceSize / size - 0.5, 0.0, double(sourceSize - 1));
    first = static_cast<int32_t>(position);
    return static_cast<int32_t>((position - first) * 128);
  };
  int32_t column = 0, row = 0;
  const int32_t wx = sample(x, width, sourceWidth, column);
  const int32_t wy = sample(y, height, sourceHeight, row);
  const int32_t nextColumn = std::min(column + 1, sourceWidth - 1);
  const int32_t nextRow = std::min(row + 1, sourceHeight - 1);
  const auto channel = [&](int32_t r, int32_t c, int shift, int bits) {
    const uint32_t value = (source[r * sourceWidth + c] >> shift) & ((1u << bits) - 1);
    return static_cast<int32_t>(bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4));
  };
  uint32_t pixel = 0;
  const int shifts[3] = {11, 5, 0}, bits[3] = {5, 6, 5}, places[3] = {16, 8, 0};
  for (int k = 0; k < 3; ++k) {
    const auto across = [&](int32_t r) {
      return channel(r, column, shifts[k], bits[k]) * (128 - wx) +
             channel(r, nextColumn, shifts[k], bits[k]) * wx;
    };
    const int32_t value = (across(row) * (128 - wy) + across(nextRow) * wy + 8192) >> 14;
    pixel |= static_cast<uint32_t>(value) << places[k];
  }
  return pixel;
}

// Twice and three times the width have loops of their own; they give the weights of the
// general one, edges included, on every path, with rows at whole ratios too or not.
TEST(ScaleFrameLinear, WholeRatiosMatchTheReferenceOnEveryPath) {
  std::mt19937 random(99);
  struct Size {
    int32_t sourceWidth, sourceHeight, width, height;
  };
  const Size sizes[] = {{1, 1, 2, 2},    {2, 3, 4, 6},     {13, 7, 26, 14}, {37, 5, 74, 5},
                        {40, 9, 80, 9},  {1, 1, 3, 3},     {2, 3, 6, 9},    {13, 7, 39, 21},
                        {37, 5, 111, 5}, {40, 9, 120, 27}, {21, 4, 63, 8},  {21, 4, 42, 12},
                        {11, 6, 11, 18}};
  for (const CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
    const ScopedCpuPath scope(path);
    for (const Size& s : sizes) {
      std::vector<uint16_t> source(static_cast<std::size_t>(s.sourceWidth * s.sourceHeight));
      for (uint16_t& pixel : source) pixel = static_cast<uint16_t>(random());
      const std::vector<uint8_t> out = Scale(source, s.sourceWidth, s.sourceHeight, s.width,
                                             s.height, kXrgb8888, ScaleFilter::kLinear);
      for (int32_t y = 0; y < s.height; ++y) {
        for (int32_t x = 0; x < s.width; ++x) {
          ASSERT_EQ(
              Pixel32(out, s.width, x, y),
              ReferenceLinearPixel(source, s.sourceWidth, s.sourceHeight, s.width, s.height, x, y))
              << s.sourceWidth << " -> " << s.width << " at " << x << "," << y;
        }
      }
    }
  }
}

// The whole ratios' loops against the general loop over the same plan, on random frames and
// every surface format and path.
TEST(ScaleFrameLinear, WholeRatiosGiveTheGeneralLoopsBytes) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> side(1, 40);
  const PixelLayout layouts[] = {kXrgb8888, kXbgr8888, kArgb8888, kRgb565, kBgr565};
  for (const CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
    const ScopedCpuPath scope(path);
    for (int round = 0; round < 20; ++round) {
      const int32_t sourceWidth = side(random), sourceHeight = side(random);
      const int32_t ratio = 2 + round % 2;
      const int32_t width = sourceWidth * ratio, height = sourceHeight * (1 + round % 3);
      const PixelLayout& layout = layouts[round % 5];
      std::vector<uint16_t> source(static_cast<std::size_t>(sourceWidth * sourceHeight));
      for (uint16_t& pixel : source) pixel = static_cast<uint16_t>(random());
      const std::ptrdiff_t pitch = std::ptrdiff_t{width} * layout.bytesPerPixel;
      std::vector<uint8_t> whole(static_cast<std::size_t>(pitch * height));
      std::vector<uint8_t> general(whole.size());
      FrameScale scale;
      ASSERT_TRUE(PlanFrameScale(scale, sourceWidth, sourceHeight, width, height, layout,
                                 ScaleFilter::kLinear));
      ASSERT_EQ(scale.acrossRatio, ratio);
      ScaleFrame(scale, source.data(), std::ptrdiff_t{sourceWidth} * 2, whole.data(), pitch);
      scale.acrossRatio = 0;
      ScaleFrame(scale, source.data(), std::ptrdiff_t{sourceWidth} * 2, general.data(), pitch);
      ASSERT_EQ(whole, general) << sourceWidth << "x" << sourceHeight << " -> " << width << "x"
                                << height;
    }
  }
}

// A frame scaled band by band into a destination of the band's rows gives the whole frame's
// bytes, for both filters, every format, and bands that do not divide the height (the last
// one short) or start on a row repeated from the band before.
TEST(ScaleFrameRows, BandsGiveTheWholeFramesBytes) {
  std::mt19937 random(17);
  const PixelLayout layouts[] = {kXrgb8888, kRgb565, kArgb8888};
  struct Case {
    int32_t sourceWidth, sourceHeight, width, height, band;
  };
  const Case cases[] = {{13, 7, 29, 17, 5}, {13, 7, 26, 21, 4}, {40, 30, 64, 48, 48},
                        {5, 9, 11, 3, 1},   {8, 8, 8, 8, 3},    {21, 4, 63, 8, 7}};
  for (const ScaleFilter filter : {ScaleFilter::kLinear, ScaleFilter::kNearest}) {
    for (const Case& c : cases) {
      const PixelLayout& layout = layouts[(&c - cases) % 3];
      std::vector<uint16_t> source(static_cast<std::size_t>(c.sourceWidth * c.sourceHeight));
      for (uint16_t& pixel : source) pixel = static_cast<uint16_t>(random());
      const std::vector<uint8_t> whole =
          Scale(source, c.sourceWidth, c.sourceHeight, c.width, c.height, layout, filter);
      FrameScale scale;
      ASSERT_TRUE(
          PlanFrameScale(scale, c.sourceWidth, c.sourceHeight, c.width, c.height, layout, filter));
      const std::ptrdiff_t pitch = std::ptrdiff_t{c.width} * layout.bytesPerPixel;
      std::vector<uint8_t> banded;
      std::vector<uint8_t> band(static_cast<std::size_t>(pitch * c.band));
      for (int32_t first = 0; first < c.height; first += c.band) {
        const int32_t rows = std::min(c.band, c.height - first);
        ScaleFrameRows(scale, source.data(), std::ptrdiff_t{c.sourceWidth} * 2, band.data(), pitch,
                       first, c.band);  // the last band's count runs past the end
        banded.insert(banded.end(), band.begin(), band.begin() + pitch * rows);
      }
      EXPECT_EQ(banded, whole) << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x"
                               << c.height << " in bands of " << c.band
                               << (filter == ScaleFilter::kLinear ? ", bilinear" : ", nearest");
    }
  }
}

// A frame converted at the same size into each layout gives its own pixels back.
TEST(UnconvertRow, GivesBackTheFrameConvertedAtTheSameSize) {
  std::mt19937 random(23);
  std::vector<uint16_t> source(97 * 3);
  for (uint16_t& pixel : source) pixel = static_cast<uint16_t>(random());
  for (const PixelLayout& layout : {kXrgb8888, kXbgr8888, kArgb8888, kRgb565, kBgr565}) {
    const std::vector<uint8_t> converted =
        Scale(source, 97, 3, 97, 3, layout, ScaleFilter::kNearest);
    std::vector<uint16_t> back(source.size());
    for (int32_t y = 0; y < 3; ++y) {
      UnconvertRow(layout, &converted[static_cast<std::size_t>(y) * 97 * layout.bytesPerPixel], 97,
                   &back[static_cast<std::size_t>(y) * 97]);
    }
    EXPECT_EQ(back, source) << int{layout.bytesPerPixel} << " bytes, red at "
                            << int{layout.redShift};
  }
}

class VectorScalePaths : public ::testing::TestWithParam<CpuPath> {
 protected:
  void SetUp() override {
    if (ScalerKernelTable().Own(GetParam()) == nullptr) {
      GTEST_SKIP() << "this processor, build or run has no such path";
    }
  }
};

// Random frames, sizes, ratios and surface formats: each vector path gives the plain path's
// bytes, including the rows' ends that do not fill a register. Every other round takes a
// whole ratio across (twice or three times) and one of 1 to 3 down.
TEST_P(VectorScalePaths, GiveThePlainPathsBytes) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int32_t> side(1, 90);
  std::uniform_int_distribution<int32_t> wholeSide(1, 30);
  const PixelLayout layouts[] = {kXrgb8888, kXbgr8888, kArgb8888, kRgb565, kBgr565};
  for (int round = 0; round < 80; ++round) {
    const bool whole = round % 2 == 1;
    const int32_t sourceWidth = whole ? wholeSide(random) : side(random);
    const int32_t sourceHeight = whole ? wholeSide(random) : side(random);
    const int32_t width = whole ? sourceWidth * (2 + round / 2 % 2) : side(random);
    const int32_t height = whole ? sourceHeight * (1 + round / 4 % 3) : side(random);
    std::vector<uint16_t> source(static_cast<std::size_t>(sourceWidth * sourceHeight));
    for (uint16_t& pixel : source) pixel = static_cast<uint16_t>(random());
    const PixelLayout& layout = layouts[round % 5];
    for (const ScaleFilter filter : {ScaleFilter::kLinear, ScaleFilter::kNearest}) {
      std::vector<uint8_t> plain, vector;
      {
        const ScopedCpuPath scope(CpuPath::kPlain);
        plain = Scale(source, sourceWidth, sourceHeight, width, height, layout, filter);
      }
      {
        const ScopedCpuPath scope(GetParam());
        vector = Scale(source, sourceWidth, sourceHeight, width, height, layout, filter);
      }
      ASSERT_EQ(plain, vector) << sourceWidth << "x" << sourceHeight << " -> " << width << "x"
                               << height
                               << (filter == ScaleFilter::kLinear ? " linear" : " nearest");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, VectorScalePaths, ::testing::Values(CpuPath::kSse2, CpuPath::kAvx2),
                         [](const auto& info) { return std::string(CpuPathName(info.param)); });

}  // namespace
}  // namespace zolt::platform
