/*
 * Derives two sets of pictures from a set of glyphs, cell for cell: half-size copies and halos.
 * Halving first scores the four possible alignments of the 2 x 2 blocks over the whole set, then
 * averages every glyph with the winning one. A halo blurs each colour channel along the rows and
 * then along the columns in plain integers, and scales the result down just once, when the pixel
 * is written. In both, a cell whose image gets no pixels is skipped and the rest go on.
 */
#include "app/glyph_looks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/rgb565.h"
#include "zolt.h"

namespace drizel {

namespace {

using Channels = std::array<int32_t, 3>;

// Levels stay in RGB565 units (red and blue to 31, green to 63), so sums and means can go back to
// Compose without conversion.
Channels ChannelsOf(uint16_t pixel) {
  return {zolt::rgb565::Red(pixel), zolt::rgb565::Green(pixel), zolt::rgb565::Blue(pixel)};
}

// The 2 x 2 block at (x, y) of the glyph, out-of-glyph pixels black, each channel's sum.
Channels BlockSum(const zolt::Image& glyph, int32_t x, int32_t y) {
  Channels sum{};
  for (int32_t dy = 0; dy < 2; ++dy) {
    for (int32_t dx = 0; dx < 2; ++dx) {
      // Blocks may hang over the right or bottom edge; the pixels out there add nothing, yet the
      // mean still divides by 4.
      if (x + dx >= glyph.width || y + dy >= glyph.height) continue;
      const Channels c = ChannelsOf(zolt::GetPixel(glyph, x + dx, y + dy));
      for (int k = 0; k < 3; ++k) sum[k] += c[k];
    }
  }
  return sum;
}

// How sharp the halved glyphs come out with blocks starting at (phaseX, phaseY): the sum of
// the squared block sums, which is largest when no stroke is split between two blocks.
int64_t Sharpness(const GlyphPictures& from, int32_t phaseX, int32_t phaseY) {
  int64_t sharpness = 0;
  for (const auto& column : from) {
    for (const zolt::Image& glyph : column) {
      for (int32_t y = phaseY; y < glyph.height; y += 2) {
        for (int32_t x = phaseX; x < glyph.width; x += 2) {
          // Squaring rewards light gathered in one block: four pixels of level 63 in a single
          // block give 252 * 252 = 63504, while split evenly over two blocks they give 2 * 126 *
          // 126 = 31752.
          for (int32_t channel : BlockSum(glyph, x, y)) sharpness += int64_t{channel} * channel;
        }
      }
    }
  }
  return sharpness;
}

// The blur's weights: a triangle over 2 * kHaloMargin - 1 pixels, summing to kWeightSum.
constexpr int32_t kBlurRadius = kHaloMargin - 1;
// With a radius of 6 the weights run 1, 2, ... 7 ... 2, 1 and sum to 49. A pixel 7 away would
// weigh 0, so the margin of 7 holds the whole blur.
constexpr int32_t kWeightSum = (kBlurRadius + 1) * (kBlurRadius + 1);
constexpr int32_t Weight(int32_t offset) {
  return kBlurRadius + 1 - (offset < 0 ? -offset : offset);
}

// One channel blurred along rows or columns: `line` pixels `stride` apart, `count` of them.
std::vector<int32_t> BlurLines(const std::vector<int32_t>& in, int32_t width, int32_t height,
                               bool alongRows) {
  // A separate output, because later pixels still need their neighbours' unblurred values. The
  // sums are not divided here: each pass leaves them 49 times larger.
  std::vector<int32_t> out(in.size(), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t sum = 0;
      for (int32_t d = -kBlurRadius; d <= kBlurRadius; ++d) {
        const int32_t sx = alongRows ? x + d : x;
        const int32_t sy = alongRows ? y : y + d;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
        sum += Weight(d) * in[static_cast<std::size_t>(sy) * width + sx];
      }
      out[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  return out;
}

void MakeHalo(const zolt::Image& glyph, zolt::Image& halo) {
  const int32_t width = glyph.width + 2 * kHaloMargin;
  const int32_t height = glyph.height + 2 * kHaloMargin;
  zolt::CreateImage(halo, width, height, true);
  if (halo.pixels == nullptr) return;
  // Reads the glyph in the halo's coordinates, shifted by the margin, with black all round it.
  const auto lit = [&glyph](int32_t x, int32_t y) {
    const int32_t gx = x - kHaloMargin, gy = y - kHaloMargin;
    return gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height
               ? zolt::GetPixel(glyph, gx, gy)
               : uint16_t{0};
  };
  std::array<std::vector<int32_t>, 3> channels;
  for (int k = 0; k < 3; ++k) {
    std::vector<int32_t> plane(static_cast<std::size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        plane[static_cast<std::size_t>(y) * width + x] = ChannelsOf(lit(x, y))[k];
      }
    }
    channels[k] = BlurLines(BlurLines(plane, width, height, true), width, height, false);
  }
  // Undoes both passes (49 * 49) and the percentage. Beside a long upright line one pixel wide of
  // green 63, the passes give 63 * 6 * 49 = 18522, and 18522 * 160 / 240100 rounds down to level
  // 12.
  constexpr int64_t kDivisor = int64_t{kWeightSum} * kWeightSum * 100;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Skipped pixels keep what CreateImage left there, so the halo's light never lands on a
      // stroke.
      if (lit(x, y) != 0) continue;
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      const auto level = [&](int k, int32_t most) {
        return static_cast<int32_t>(
            std::min<int64_t>(channels[k][at] * int64_t{kHaloStrength} / kDivisor, most));
      };
      zolt::PutPixel(
          halo, x, y,
          zolt::rgb565::Compose(level(0, zolt::rgb565::kRedMax), level(1, zolt::rgb565::kGreenMax),
                                level(2, zolt::rgb565::kBlueMax)));
    }
  }
}

}  // namespace

void HalveGlyphs(const GlyphPictures& from, GlyphPictures& to) {
  int32_t bestX = 0, bestY = 0;
  // Below any possible score, so even an all-black set picks a start; on a tie the earlier one
  // stays, beginning with (0, 0).
  int64_t best = -1;
  for (int32_t phaseY = 0; phaseY < 2; ++phaseY) {
    for (int32_t phaseX = 0; phaseX < 2; ++phaseX) {
      const int64_t sharpness = Sharpness(from, phaseX, phaseY);
      if (sharpness > best) {
        best = sharpness;
        bestX = phaseX;
        bestY = phaseY;
      }
    }
  }
  for (int c = 0; c < kAtlasCells; ++c) {
    for (int r = 0; r < kAtlasCells; ++r) {
      const zolt::Image& glyph = from[c][r];
      zolt::Image& half = to[c][r];
      // At least one pixel each way, so that a glyph one pixel wide or high still gets a picture.
      zolt::CreateImage(half, std::max(glyph.width / 2, 1), std::max(glyph.height / 2, 1), true);
      if (half.pixels == nullptr) continue;
      for (int32_t y = 0; y < half.height; ++y) {
        for (int32_t x = 0; x < half.width; ++x) {
          // With an odd start the last block can overhang: in a glyph 14 wide, block 6 covers
          // columns 13 and 14, and column 14 counts as black.
          const Channels sum = BlockSum(glyph, bestX + 2 * x, bestY + 2 * y);
          zolt::PutPixel(half, x, y, zolt::rgb565::Compose(sum[0] / 4, sum[1] / 4, sum[2] / 4));
        }
      }
    }
  }
}

void MakeHalos(const GlyphPictures& from, GlyphPictures& to) {
  for (int c = 0; c < kAtlasCells; ++c) {
    for (int r = 0; r < kAtlasCells; ++r) MakeHalo(from[c][r], to[c][r]);
  }
}

void FreeGlyphPictures(GlyphPictures& pictures) {
  for (auto& column : pictures) {
    for (zolt::Image& picture : column) zolt::FreeImage(picture);
  }
}

}  // namespace drizel
