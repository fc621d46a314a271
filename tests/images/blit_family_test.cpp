// The 24 sprite blits against a slow per-pixel reference written from their rules, on every
// code path, at every border; and the worked values of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "images/blit_kernels.h"
#include "images/sprite_blits.h"
#include "support/test_image.h"

namespace zolt {
namespace {

using test::GuardedImage;
using test::Rgb;
using test::Rgb565;
using test::ToRgb;

enum class Dir { kPut, kGet };
enum class Rule { kCopy, kTint, kHalf, kDim, kAdd };

struct Args {
  int8_t fr, fg, fb;
  uint16_t key;
};

using Invoke = std::function<void(const Image& large, const Image& sprite, int32_t x, int32_t y,
                                  const Args& a)>;

struct Member {
  const char* name;
  Dir dir;
  Rule rule;
  bool keyed;
  bool clipped;
  Invoke invoke;
};

// One adaptor per shape of argument list, so that every member is called the same way.
using I = const Image&;
Invoke Adapt(void (*blit)(I, I, int32_t, int32_t)) {
  return [blit](I l, I s, int32_t x, int32_t y, const Args&) { blit(l, s, x, y); };
}
Invoke Adapt(void (*blit)(I, I, int32_t, int32_t, uint16_t)) {
  return [blit](I l, I s, int32_t x, int32_t y, const Args& a) { blit(l, s, x, y, a.key); };
}
Invoke Adapt(void (*blit)(I, I, int32_t, int32_t, int8_t, int8_t, int8_t)) {
  return
      [blit](I l, I s, int32_t x, int32_t y, const Args& a) { blit(l, s, x, y, a.fr, a.fg, a.fb); };
}
Invoke Adapt(void (*blit)(I, I, int32_t, int32_t, int8_t, int8_t, int8_t, uint16_t)) {
  return [blit](I l, I s, int32_t x, int32_t y, const Args& a) {
    blit(l, s, x, y, a.fr, a.fg, a.fb, a.key);
  };
}

constexpr bool kKeyed = true;
constexpr bool kClipped = true;
#define MEMBER(name, dir, rule, keyed, clipped) \
  { #name, dir, rule, keyed, clipped, Adapt(name) }

// Every member, with what it is: the reference below knows nothing of the code under test.
const std::vector<Member>& Members() {
  constexpr Dir kPut = Dir::kPut;
  constexpr Dir kGet = Dir::kGet;
  static const std::vector<Member> members = {
      MEMBER(PutSprite, kPut, Rule::kCopy, !kKeyed, !kClipped),
      MEMBER(PutSpriteClip, kPut, Rule::kCopy, !kKeyed, kClipped),
      MEMBER(GetSprite, kGet, Rule::kCopy, !kKeyed, !kClipped),
      MEMBER(GetSpriteClip, kGet, Rule::kCopy, !kKeyed, kClipped),
      MEMBER(PutSpriteKey, kPut, Rule::kCopy, kKeyed, !kClipped),
      MEMBER(PutSpriteKeyClip, kPut, Rule::kCopy, kKeyed, kClipped),
      MEMBER(GetSpriteKey, kGet, Rule::kCopy, kKeyed, !kClipped),
      MEMBER(GetSpriteKeyClip, kGet, Rule::kCopy, kKeyed, kClipped),
      MEMBER(PutSpriteTint, kPut, Rule::kTint, !kKeyed, !kClipped),
      MEMBER(PutSpriteTintClip, kPut, Rule::kTint, !kKeyed, kClipped),
      MEMBER(PutSpriteTintKey, kPut, Rule::kTint, kKeyed, !kClipped),
      MEMBER(PutSpriteTintKeyClip, kPut, Rule::kTint, kKeyed, kClipped),
      MEMBER(PutSpriteHalf, kPut, Rule::kHalf, !kKeyed, !kClipped),
      MEMBER(PutSpriteHalfClip, kPut, Rule::kHalf, !kKeyed, kClipped),
      MEMBER(PutSpriteHalfKey, kPut, Rule::kHalf, kKeyed, !kClipped),
      MEMBER(PutSpriteHalfKeyClip, kPut, Rule::kHalf, kKeyed, kClipped),
      MEMBER(PutSpriteDim, kPut, Rule::kDim, !kKeyed, !kClipped),
      MEMBER(PutSpriteDimClip, kPut, Rule::kDim, !kKeyed, kClipped),
      MEMBER(PutSpriteDimKey, kPut, Rule::kDim, kKeyed, !kClipped),
      MEMBER(PutSpriteDimKeyClip, kPut, Rule::kDim, kKeyed, kClipped),
      MEMBER(PutSpriteAdd, kPut, Rule::kAdd, !kKeyed, !kClipped),
      MEMBER(PutSpriteAddClip, kPut, Rule::kAdd, !kKeyed, kClipped),
      MEMBER(PutSpriteAddKey, kPut, Rule::kAdd, kKeyed, !kClipped),
      MEMBER(PutSpriteAddKeyClip, kPut, Rule::kAdd, kKeyed, kClipped),
  };
  return members;
}

#undef MEMBER

// The rule table, channel by channel.
uint16_t ReferenceRule(Rule rule, uint16_t sprite, uint16_t under, const Args& a) {
  const Rgb s = ToRgb(sprite);
  const Rgb d = ToRgb(under);
  auto cap = [](int value, int maximum) { return std::min(value, maximum); };
  auto floor0 = [](int value) { return std::max(value, 0); };
  switch (rule) {
    case Rule::kCopy:
      return sprite;
    case Rule::kTint:
      return Rgb565({cap(d.r + floor0(s.r - a.fr), 31), cap(d.g + floor0(s.g - a.fg), 63),
                     cap(d.b + floor0(s.b - a.fb), 31)});
    case Rule::kHalf:
      return Rgb565({(d.r + s.r) / 2, (d.g + s.g) / 2, (d.b + s.b) / 2});
    case Rule::kDim:
      return Rgb565({cap(floor0(d.r - a.fr) + s.r, 31), cap(floor0(d.g - a.fg) + s.g, 63),
                     cap(floor0(d.b - a.fb) + s.b, 31)});
    case Rule::kAdd:
      return Rgb565({cap(d.r + s.r, 31), cap(d.g + s.g, 63), cap(d.b + s.b, 31)});
  }
  return 0;
}

// The blit done the slow way: every sprite pixel on its own, tested against the larger
// image's bounds when the member clips.
void ReferenceBlit(const Member& m, std::vector<uint16_t>& large, int32_t largeWidth,
                   int32_t largeHeight, std::vector<uint16_t>& sprite, int32_t spriteWidth,
                   int32_t spriteHeight, int32_t x, int32_t y, const Args& a) {
  for (int32_t sy = 0; sy < spriteHeight; ++sy) {
    for (int32_t sx = 0; sx < spriteWidth; ++sx) {
      const int64_t lx = int64_t{x} + sx;
      const int64_t ly = int64_t{y} + sy;
      if (m.clipped && (lx < 0 || ly < 0 || lx >= largeWidth || ly >= largeHeight)) continue;
      uint16_t& inLarge = large[ly * largeWidth + lx];
      uint16_t& inSprite = sprite[sy * spriteWidth + sx];
      if (m.dir == Dir::kPut) {
        if (m.keyed && inSprite == a.key) continue;
        inLarge = ReferenceRule(m.rule, inSprite, inLarge, a);
      } else {
        if (m.keyed && inLarge == a.key) continue;
        inSprite = inLarge;
      }
    }
  }
}

// Positions from wholly outside on one side to wholly outside on the other, and the ends
// of the 32-bit range.
std::vector<int32_t> ClippedPositions(int32_t large, int32_t sprite) {
  std::vector<int32_t> positions = {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX};
  for (int32_t p = -sprite - 1; p <= large + 1; ++p) positions.push_back(p);
  return positions;
}

std::vector<int32_t> InsidePositions(int32_t large, int32_t sprite) {
  std::vector<int32_t> positions;
  for (int32_t p = 0; p + sprite <= large; ++p) positions.push_back(p);
  return positions;
}

// Every path this run can take, narrowest first.
std::vector<platform::CpuPath> AvailablePaths() {
  std::vector<platform::CpuPath> paths;
  for (auto path :
       {platform::CpuPath::kPlain, platform::CpuPath::kSse2, platform::CpuPath::kAvx2}) {
    if (platform::CpuPathRuns(path)) paths.push_back(path);
  }
  return paths;
}

struct SpriteSize {
  int32_t width, height;
};

TEST(SpriteBlitFamily, EveryMemberMatchesTheReferenceAtEveryBorderOnEveryPath) {
  constexpr int32_t kLargeWidth = 23;
  constexpr int32_t kLargeHeight = 5;
  // Empty sprites, single pixels, odd and even widths, and one wider than a 16-pixel register
  // with a tail of every piece (16 + 8 + 4 + 2 + 1).
  const SpriteSize sizes[] = {{0, 3}, {3, 0}, {1, 1}, {3, 2}, {4, 3}, {31, 2}, {23, 6}};
  std::mt19937 random(1234);
  for (platform::CpuPath path : AvailablePaths()) {
    const platform::ScopedCpuPath scope(path);
    for (const Member& m : Members()) {
      for (const SpriteSize& size : sizes) {
        const auto xs = m.clipped ? ClippedPositions(kLargeWidth, size.width)
                                  : InsidePositions(kLargeWidth, size.width);
        const auto ys = m.clipped ? ClippedPositions(kLargeHeight, size.height)
                                  : InsidePositions(kLargeHeight, size.height);
        for (int32_t y : ys) {
          for (int32_t x : xs) {
            const Args a = {static_cast<int8_t>(static_cast<int>(random() % 192) - 64),
                            static_cast<int8_t>(static_cast<int>(random() % 192) - 64),
                            static_cast<int8_t>(static_cast<int>(random() % 192) - 64),
                            static_cast<uint16_t>(random() % 2 == 0 ? 0 : random())};
            GuardedImage large(kLargeWidth, kLargeHeight);
            GuardedImage sprite(size.width, size.height);
            FillRandom(large, random, a.key);
            FillRandom(sprite, random, a.key);
            std::vector<uint16_t> expectedLarge = large.Pixels();
            std::vector<uint16_t> expectedSprite = sprite.Pixels();
            ReferenceBlit(m, expectedLarge, kLargeWidth, kLargeHeight, expectedSprite, size.width,
                          size.height, x, y, a);
            m.invoke(large.image, sprite.image, x, y, a);
            SCOPED_TRACE(::testing::Message()
                         << m.name << " path " << platform::CpuPathName(path) << " sprite "
                         << size.width << " x " << size.height << " at (" << x << ", " << y << ")");
            ASSERT_EQ(large.Pixels(), expectedLarge);
            ASSERT_EQ(sprite.Pixels(), expectedSprite);
            ASSERT_TRUE(large.GuardsIntact());
            ASSERT_TRUE(sprite.GuardsIntact());
            ASSERT_EQ(large.image.width, kLargeWidth);  // the records are not changed
            ASSERT_EQ(sprite.image.width, size.width);
          }
        }
      }
    }
  }
}

TEST(SpriteBlitFamily, WorkedValuesOfTheRules) {
  struct Case {
    const char* member;
    Rgb sprite, under;
    int8_t factor;
    Rgb result;
  };
  const Case cases[] = {
      {"PutSpriteTintKeyClip", {31, 63, 31}, {0, 0, 0}, 10, {21, 53, 21}},
      {"PutSpriteTintKeyClip", {20, 40, 20}, {5, 5, 5}, -10, {31, 55, 31}},
      {"PutSpriteTintKeyClip", {8, 16, 8}, {2, 2, 2}, 4, {6, 14, 6}},
      {"PutSpriteTintKeyClip", {3, 60, 31}, {10, 10, 10}, 5, {10, 63, 31}},
      {"PutSpriteHalf", {31, 63, 31}, {0, 0, 0}, 0, {15, 31, 15}},
      {"PutSpriteHalf", {1, 1, 1}, {0, 0, 0}, 0, {0, 0, 0}},
      {"PutSpriteDim", {4, 4, 4}, {10, 20, 5}, 8, {6, 16, 4}},
      {"PutSpriteAdd", {20, 40, 20}, {20, 40, 20}, 0, {31, 63, 31}},
  };
  for (platform::CpuPath path : AvailablePaths()) {
    const platform::ScopedCpuPath scope(path);
    for (const Case& c : cases) {
      const Member& m = *std::find_if(Members().begin(), Members().end(), [&](const Member& m) {
        return std::string(m.name) == c.member;
      });
      GuardedImage large(1, 1);
      GuardedImage sprite(1, 1);
      large.At(0, 0) = Rgb565(c.under);
      sprite.At(0, 0) = Rgb565(c.sprite);
      m.invoke(large.image, sprite.image, 0, 0, {c.factor, c.factor, c.factor, 0});
      EXPECT_EQ(large.At(0, 0), Rgb565(c.result))
          << c.member << " path " << platform::CpuPathName(path);
    }
  }
}

// A sprite record over part of the larger image's own memory: the result is the blit's
// between separate copies, whichever way the two overlap and on every path.
TEST(SpriteBlitFamily, SharedMemoryGivesTheResultOfSeparateCopies) {
  struct Case {
    int32_t largeWidth, largeHeight;
    int32_t spriteOffset;  // the sprite's first pixel, in pixels from the large image's first
    SpriteSize sprite;
    int32_t x, y;
  };
  const Case cases[] = {
      {40, 1, 0, {39, 1}, 1, 0},   // each pixel written just after the one read
      {40, 1, 1, {39, 1}, 0, 0},   // each pixel written just before the one read
      {40, 1, 0, {40, 1}, 0, 0},   // read and written in the same place
      {40, 1, 3, {37, 1}, 0, 0},   // more than a register's tail apart
      {23, 6, 24, {10, 4}, 3, 2},  // rows of their own width, below and to the right
      {23, 6, 50, {9, 3}, 0, 0},   // rows of their own width, above and to the left
  };
  std::mt19937 random(99);
  for (platform::CpuPath path : AvailablePaths()) {
    const platform::ScopedCpuPath scope(path);
    for (const Member& m : Members()) {
      for (const Case& c : cases) {
        const Args a = {3, -2, 5, static_cast<uint16_t>(random() % 2 == 0 ? 0 : random())};
        GuardedImage large(c.largeWidth, c.largeHeight);
        FillRandom(large, random, a.key);
        Image alias;
        InitImageGeometry(alias, c.sprite.width, c.sprite.height);
        alias.pixels = large.image.pixels + c.spriteOffset;
        std::vector<uint16_t> expectedLarge = large.Pixels();
        std::vector<uint16_t> separateSprite(alias.pixels,
                                             alias.pixels + c.sprite.width * c.sprite.height);
        ReferenceBlit(m, expectedLarge, c.largeWidth, c.largeHeight, separateSprite, c.sprite.width,
                      c.sprite.height, c.x, c.y, a);
        // A Get writes the sprite, which lies in the larger image.
        if (m.dir == Dir::kGet) {
          std::copy(separateSprite.begin(), separateSprite.end(),
                    expectedLarge.begin() + c.spriteOffset);
        }
        m.invoke(large.image, alias, c.x, c.y, a);
        SCOPED_TRACE(::testing::Message()
                     << m.name << " path " << platform::CpuPathName(path) << " offset "
                     << c.spriteOffset << " at (" << c.x << ", " << c.y << ")");
        ASSERT_EQ(large.Pixels(), expectedLarge);
        ASSERT_TRUE(large.GuardsIntact());
      }
    }
  }
}

TEST(SpriteBlitFamily, ImagesWithoutMemoryAreLeftAlone) {
  // CreateImage leaves this state behind when memory runs out: geometry set, pixels null.
  Image missing;
  InitImageGeometry(missing, 8, 8);
  GuardedImage frame(8, 8);
  GuardedImage glyph(4, 4);
  frame.SetPixels(std::vector<uint16_t>(64, 0x1234));
  glyph.SetPixels(std::vector<uint16_t>(16, 0x4321));
  PutSpriteTintKeyClip(missing, glyph.image, 2, 2, 0, 0, 0, 0);
  PutSpriteTintKeyClip(frame.image, missing, 0, 0, 0, 0, 0, 0);
  GetSprite(missing, glyph.image, 0, 0);
  PutSprite(frame.image, missing, 0, 0);
  EXPECT_EQ(frame.Pixels(), std::vector<uint16_t>(64, 0x1234));
  EXPECT_EQ(glyph.Pixels(), std::vector<uint16_t>(16, 0x4321));
}

}  // namespace
}  // namespace zolt
