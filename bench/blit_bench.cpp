// The rain's blits on a glyph-like workload, beside the plain per-pixel path and the nearest
// library peers on the same data: SDL2's software blitter and pixman. Also the whole-screen
// copy beside memcpy.
//
// The workload: ten 18 x 22 glyphs drawn as strokes, about a third of their pixels lit, black
// as the key colour; 660 blits on a 640 x 480 frame (30 columns of 22 cells) and 1320 on a
// 1920 x 1080 frame (60 columns), laid out so that the first and last columns and rows cross
// the left, right, top and bottom edges. Each cell has a rain shade (-10..35) as its factor.
//
// Ratios are taken from medians of one run, with the benchmarks interleaved so that a busy
// machine slows all of them alike: --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/screen_buffers.h"
#include "images/blit_kernels.h"
#include "zolt.h"

namespace {

constexpr int32_t kGlyphWidth = 18;
constexpr int32_t kGlyphHeight = 22;
constexpr int kGlyphCount = 10;
constexpr int32_t kCellsPerColumn = 22;
constexpr int8_t kShades[] = {35, 25, 15, 5, -5, -10, -10, -10};
constexpr int kShadeCount = sizeof kShades;

// Pixel memory in 32-bit words, as pixman wants its rows.
struct Pixels {
  Pixels(int32_t width, int32_t height)
      : words((static_cast<std::size_t>(width) * height + 1) / 2, 0) {
    zolt::InitImageGeometry(image, width, height);
    image.pixels = reinterpret_cast<uint16_t*>(words.data());
  }
  uint16_t& At(int32_t x, int32_t y) { return image.pixels[y * image.width + x]; }
  std::vector<uint32_t> words;
  zolt::Image image;
};

// Segments of a seven-segment figure, as rectangles (x, y, width, height) in the glyph.
struct Bar {
  int32_t x, y, w, h;
};
constexpr Bar kSegments[7] = {
    {3, 1, 12, 3}, {14, 2, 3, 9}, {14, 11, 3, 9}, {3, 18, 12, 3},
    {1, 11, 3, 9}, {1, 2, 3, 9},  {3, 10, 12, 2},
};
constexpr uint8_t kDigitSegments[kGlyphCount] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The glyphs: strokes of greenish, slightly varying colours on black.
std::vector<Pixels> MakeGlyphs() {
  std::mt19937 random(42);
  std::vector<Pixels> glyphs;
  for (int digit = 0; digit < kGlyphCount; ++digit) {
    Pixels& glyph = glyphs.emplace_back(kGlyphWidth, kGlyphHeight);
    for (int s = 0; s < 7; ++s) {
      if ((kDigitSegments[digit] >> s & 1) == 0) continue;
      const Bar& bar = kSegments[s];
      for (int32_t y = bar.y; y < bar.y + bar.h; ++y) {
        for (int32_t x = bar.x; x < bar.x + bar.w; ++x) {
          glyph.At(x, y) = static_cast<uint16_t>((4 + random() % 6) * 2048 +
                                                 (40 + random() % 24) * 32 + 4 + random() % 8);
        }
      }
    }
  }
  return glyphs;
}

struct Cell {
  int glyph;
  int32_t x, y;
  int shade;  // index into kShades
};

// The rain's layout: columns x rows of cells over the frame, the outer ones crossing edges.
std::vector<Cell> MakeCells(int32_t width, int32_t height, int32_t columns) {
  std::vector<Cell> cells;
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t i = 0; i < kCellsPerColumn; ++i) {
      cells.push_back({(c * 3 + i) % kGlyphCount, -9 + c * width / (columns - 1),
                       -11 + i * height / (kCellsPerColumn - 1), (c * 7 + i) % kShadeCount});
    }
  }
  return cells;
}

struct Workload {
  Workload(int32_t width, int32_t height)
      : frame(width, height),
        glyphs(MakeGlyphs()),
        cells(MakeCells(width, height, width >= 1920 ? 60 : 30)) {}
  Pixels frame;
  std::vector<Pixels> glyphs;
  std::vector<Cell> cells;
};

Workload MakeWorkload(const benchmark::State& state) {
  return Workload(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
}

// Blits per second, and the share of glyph pixels that are lit (not the key colour).
void CountBlits(benchmark::State& state, const Workload& w) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(w.cells.size()));
  int64_t lit = 0;
  for (const Pixels& g : w.glyphs) {
    for (int32_t i = 0; i < kGlyphWidth * kGlyphHeight; ++i) lit += g.image.pixels[i] != 0;
  }
  state.counters["lit"] = static_cast<double>(lit) / (kGlyphCount * kGlyphWidth * kGlyphHeight);
}

void TintKeyClip(benchmark::State& state, zolt::platform::CpuPath path) {
  const zolt::platform::ScopedCpuPath on(path);
  Workload w = MakeWorkload(state);
  for (auto _ : state) {
    for (const Cell& c : w.cells) {
      const int8_t s = kShades[c.shade];
      zolt::PutSpriteTintKeyClip(w.frame.image, w.glyphs[c.glyph].image, c.x, c.y, s, s, s, 0);
    }
    benchmark::ClobberMemory();
  }
  CountBlits(state, w);
}

void KeyClip(benchmark::State& state, zolt::platform::CpuPath path) {
  const zolt::platform::ScopedCpuPath on(path);
  Workload w = MakeWorkload(state);
  for (auto _ : state) {
    for (const Cell& c : w.cells) {
      zolt::PutSpriteKeyClip(w.frame.image, w.glyphs[c.glyph].image, c.x, c.y, 0);
    }
    benchmark::ClobberMemory();
  }
  CountBlits(state, w);
}

void BM_PutSpriteTintKeyClip(benchmark::State& state) {
  TintKeyClip(state, zolt::platform::CpuPathLimit());
}
void BM_PutSpriteTintKeyClip_Sse2(benchmark::State& state) {
  TintKeyClip(state, zolt::platform::CpuPath::kSse2);
}
void BM_PutSpriteTintKeyClip_Plain(benchmark::State& state) {
  TintKeyClip(state, zolt::platform::CpuPath::kPlain);
}
void BM_PutSpriteKeyClip(benchmark::State& state) {
  KeyClip(state, zolt::platform::CpuPathLimit());
}
void BM_PutSpriteKeyClip_Plain(benchmark::State& state) {
  KeyClip(state, zolt::platform::CpuPath::kPlain);
}

SDL_Surface* WrapSurface(const Pixels& p) {
  return SDL_CreateRGBSurfaceWithFormatFrom(p.image.pixels, p.image.width, p.image.height, 16,
                                            p.image.pitch, SDL_PIXELFORMAT_RGB565);
}

// SDL2's keyed additive blit of RGB565 surfaces; colour modulation stands in for the tint,
// with one surface per glyph and shade so that no blit mapping is rebuilt between blits.
void BM_SdlBlitAddKeyModulated(benchmark::State& state) {
  Workload w = MakeWorkload(state);
  SDL_Surface* frame = WrapSurface(w.frame);
  std::vector<SDL_Surface*> glyphs;
  for (const Pixels& g : w.glyphs) {
    for (int8_t shade : kShades) {
      SDL_Surface* s = WrapSurface(g);
      SDL_SetColorKey(s, SDL_TRUE, 0);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_ADD);
      const auto m = static_cast<Uint8>(255 * (31 - (shade < 0 ? 0 : shade)) / 31);
      SDL_SetSurfaceColorMod(s, m, m, m);
      glyphs.push_back(s);
    }
  }
  for (auto _ : state) {
    for (const Cell& c : w.cells) {
      SDL_Rect at = {c.x, c.y, 0, 0};
      SDL_BlitSurface(glyphs[c.glyph * kShadeCount + c.shade], nullptr, frame, &at);
    }
    benchmark::ClobberMemory();
  }
  for (SDL_Surface* s : glyphs) SDL_FreeSurface(s);
  SDL_FreeSurface(frame);
  CountBlits(state, w);
}

// SDL2's keyed copy with run-length acceleration.
void BM_SdlBlitKeyRle(benchmark::State& state) {
  Workload w = MakeWorkload(state);
  SDL_Surface* frame = WrapSurface(w.frame);
  std::vector<SDL_Surface*> glyphs;
  for (const Pixels& g : w.glyphs) {
    SDL_Surface* s = WrapSurface(g);
    SDL_SetColorKey(s, SDL_TRUE | SDL_RLEACCEL, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    glyphs.push_back(s);
  }
  for (auto _ : state) {
    for (const Cell& c : w.cells) {
      SDL_Rect at = {c.x, c.y, 0, 0};
      SDL_BlitSurface(glyphs[c.glyph], nullptr, frame, &at);
    }
    benchmark::ClobberMemory();
  }
  for (SDL_Surface* s : glyphs) SDL_FreeSurface(s);
  SDL_FreeSurface(frame);
  CountBlits(state, w);
}

pixman_image_t* WrapPixman(Pixels& p) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, p.image.width, p.image.height, p.words.data(),
                                  p.image.pitch);
}

// pixman's saturating add of r5g6b5 images (black adds nothing, so no key is needed).
void BM_PixmanAdd(benchmark::State& state) {
  Workload w = MakeWorkload(state);
  pixman_image_t* frame = WrapPixman(w.frame);
  std::vector<pixman_image_t*> glyphs;
  for (Pixels& g : w.glyphs) glyphs.push_back(WrapPixman(g));
  for (auto _ : state) {
    for (const Cell& c : w.cells) {
      pixman_image_composite32(PIXMAN_OP_ADD, glyphs[c.glyph], nullptr, frame, 0, 0, 0, 0, c.x, c.y,
                               kGlyphWidth, kGlyphHeight);
    }
    benchmark::ClobberMemory();
  }
  for (pixman_image_t* g : glyphs) pixman_image_unref(g);
  pixman_image_unref(frame);
  CountBlits(state, w);
}

void BM_CopyImage(benchmark::State& state) {
  zolt::bench::ScreenBuffers s(state);
  zolt::Image source;
  zolt::Image destination;
  zolt::InitImageGeometry(source, zolt::screenWidth, zolt::screenHeight);
  zolt::InitImageGeometry(destination, zolt::screenWidth, zolt::screenHeight);
  source.pixels = s.source.data();
  destination.pixels = s.destination.data();
  for (auto _ : state) {
    zolt::CopyImage(source, destination);
    benchmark::ClobberMemory();
  }
  zolt::bench::CountScreenBytes(state);
}

#define FRAMES Args({640, 480})->Args({1920, 1080})
BENCHMARK(BM_PutSpriteTintKeyClip)->FRAMES;
BENCHMARK(BM_PutSpriteTintKeyClip_Sse2)->FRAMES;
BENCHMARK(BM_PutSpriteTintKeyClip_Plain)->FRAMES;
BENCHMARK(BM_SdlBlitAddKeyModulated)->FRAMES;
BENCHMARK(BM_PixmanAdd)->FRAMES;
BENCHMARK(BM_PutSpriteKeyClip)->FRAMES;
BENCHMARK(BM_PutSpriteKeyClip_Plain)->FRAMES;
BENCHMARK(BM_SdlBlitKeyRle)->FRAMES;
BENCHMARK(BM_CopyImage)->FRAMES;

}  // namespace
