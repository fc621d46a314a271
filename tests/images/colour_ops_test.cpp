// The whole-image colour operations against a slow reference of their amount rules, their
// worked values, and the whole-image copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "images/colour_ops.h"
#include "support/test_image.h"

namespace zolt {
namespace {

using test::GuardedImage;
using test::Rgb;
using test::Rgb565;
using test::ToRgb;

// Signed amounts per channel. int8_t covers the ranges listed in ColourOps() and also the step
// sizes of 0 to 64 used further down.
struct Amounts {
  int8_t r, g, b;
};

// One operation on channels: the channel, its amount and its maximum give the new value.
using ChannelRule = std::function<int(int channel, int amount, int maximum)>;

// Pairs a function under test with the rule that predicts its result, so one loop can check them
// all. The invoke wrappers give keyed and plain functions one signature; the plain ones drop the
// key.
struct ColourOp {
  const char* name;
  bool keyed;
  std::function<void(const Image&, Amounts, uint16_t key)> invoke;
  ChannelRule rule;
  int lowest, highest;  // the range the amounts are meant to lie in
};

// The table is a function-local static, built on the first call and shared afterwards. The lookup
// in the worked-value test relies on that: it takes begin() and end() from separate calls, and
// both must belong to the same vector.
const std::vector<ColourOp>& ColourOps() {
  // Shift amounts can have either sign, so both ends are clamped: red 28 + 5 = 33 becomes 31, and
  // green 4 - 10 = -6 becomes 0.
  const ChannelRule shift = [](int c, int a, int m) { return std::clamp(c + a, 0, m); };
  const ChannelRule raise = [](int c, int a, int m) { return std::min(c + a, m); };
  const ChannelRule lower = [](int c, int a, int) { return std::max(c + a, 0); };
  // The keyed lowering takes positive amounts and subtracts them, while the plain one adds
  // negative amounts. Their ranges in the table therefore differ: 0 to 127 against -128 to 0.
  const ChannelRule lowerKey = [](int c, int a, int) { return std::max(c - a, 0); };
  static const std::vector<ColourOp> ops = {
      {"ShiftImageColours", false,
       [](const Image& i, Amounts a, uint16_t) { ShiftImageColours(i, a.r, a.g, a.b); }, shift,
       -128, 64},
      {"ShiftImageColoursKey", true,
       [](const Image& i, Amounts a, uint16_t k) { ShiftImageColoursKey(i, a.r, a.g, a.b, k); },
       shift, -128, 64},
      {"RaiseImageColours", false,
       [](const Image& i, Amounts a, uint16_t) { RaiseImageColours(i, a.r, a.g, a.b); }, raise, 0,
       64},
      {"RaiseImageColoursKey", true,
       [](const Image& i, Amounts a, uint16_t k) { RaiseImageColoursKey(i, a.r, a.g, a.b, k); },
       raise, 0, 64},
      {"LowerImageColours", false,
       [](const Image& i, Amounts a, uint16_t) { LowerImageColours(i, a.r, a.g, a.b); }, lower,
       -128, 0},
      {"LowerImageColoursKey", true,
       [](const Image& i, Amounts a, uint16_t k) { LowerImageColoursKey(i, a.r, a.g, a.b, k); },
       lowerKey, 0, 127},
  };
  return ops;
}

TEST(ColourOperations, EveryOperationMatchesItsAmountRuleAndSparesKeyPixels) {
  std::mt19937 random(7);
  for (const ColourOp& op : ColourOps()) {
    for (int round = 0; round < 50; ++round) {
      // Both ends of the range can come up: -128 to 64 gives a span of 193, and the largest
      // remainder, 192, reaches 64.
      const int span = op.highest - op.lowest + 1;
      const Amounts a = {static_cast<int8_t>(op.lowest + static_cast<int>(random() % span)),
                         static_cast<int8_t>(op.lowest + static_cast<int>(random() % span)),
                         static_cast<int8_t>(op.lowest + static_cast<int>(random() % span))};
      const auto key = static_cast<uint16_t>(random());
      GuardedImage image(1 + static_cast<int32_t>(random() % 9),
                         1 + static_cast<int32_t>(random() % 4));
      // Passing the key makes about a third of the pixels equal to it. A random 16-bit key would
      // otherwise hardly occur among at most 36 pixels, and the skipping would go untested.
      FillRandom(image, random, key);
      std::vector<uint16_t> expected = image.Pixels();
      for (uint16_t& p : expected) {
        if (op.keyed && p == key) continue;
        const Rgb c = ToRgb(p);
        p = Rgb565({op.rule(c.r, a.r, 31), op.rule(c.g, a.g, 63), op.rule(c.b, a.b, 31)});
      }
      op.invoke(image.image, a, key);
      ASSERT_EQ(image.Pixels(), expected) << op.name << " round " << round;
      ASSERT_TRUE(image.GuardsIntact()) << op.name;
    }
  }
}

TEST(ColourOperations, WorkedValuesAndTheEndsOfTheRanges) {
  struct Case {
    const char* op;
    Amounts amounts;
    uint16_t before, after;
  };
  // Raising {5, 62, 0} by {30, 1, 64} gives 35, cut to 31, then exactly 63, then 64, cut to 31.
  // Lowering {5, 20, 9} by the keyed amounts of 8 gives 0, 12 and 1.
  const Case cases[] = {
      {"ShiftImageColours", {5, -10, 40}, Rgb565({28, 4, 0}), Rgb565({31, 0, 31})},
      {"LowerImageColoursKey", {8, 8, 8}, Rgb565({5, 20, 9}), Rgb565({0, 12, 1})},
      {"ShiftImageColours", {-128, -128, -128}, 0xFFFF, 0x0000},
      {"ShiftImageColours", {64, 64, 64}, 0x0000, 0xFFFF},
      {"LowerImageColours", {-3, -70, 0}, Rgb565({5, 20, 9}), Rgb565({2, 0, 9})},
      {"RaiseImageColours", {30, 1, 64}, Rgb565({5, 62, 0}), Rgb565({31, 63, 31})},
  };
  for (const Case& c : cases) {
    // The names are compared as strings, because comparing two char pointers would compare
    // addresses. The result is dereferenced directly, so a name in cases must also stand in
    // ColourOps().
    const ColourOp& op =
        *std::find_if(ColourOps().begin(), ColourOps().end(),
                      [&](const ColourOp& o) { return o.name == std::string(c.op); });
    GuardedImage image(1, 1);
    image.At(0, 0) = c.before;
    // The key 0x5555 equals none of the before values, so the keyed operation has to change its
    // pixel too.
    op.invoke(image.image, c.amounts, 0x5555);
    EXPECT_EQ(image.At(0, 0), c.after) << c.op;
  }
}

TEST(ColourOperations, AnImageOfNoBytesChangesNothing) {
  GuardedImage empty(0, 3);
  GuardedImage target(0, 3);
  for (const ColourOp& op : ColourOps()) op.invoke(empty.image, {5, 5, 5}, 0);
  StepImageToward(empty.image, target.image);
  StepImageTowardBy(empty.image, target.image, 3, 3, 3);
  CopyImage(empty.image, target.image);
  EXPECT_TRUE(empty.GuardsIntact());
  EXPECT_TRUE(target.GuardsIntact());
  // The state CreateImage leaves when memory runs out: geometry set, no pixels.
  Image missing;
  InitImageGeometry(missing, 4, 4);
  for (const ColourOp& op : ColourOps()) op.invoke(missing, {5, 5, 5}, 0);
  GuardedImage full(4, 4);
  // The missing image is tried as the source of both functions and as the destination of the copy.
  // These calls pass by returning without following the null pointer.
  StepImageToward(missing, full.image);
  CopyImage(missing, full.image);
  CopyImage(full.image, missing);
  EXPECT_TRUE(full.GuardsIntact());
}

// One channel moved toward the target by its step, stopping on the target.
int StepChannel(int c, int target, int step) {
  // The bound is the target itself, so a step larger than the distance cannot overshoot: from 10
  // toward 12 with step 5, min(15, 12) gives 12.
  if (c < target) return std::min(c + step, target);
  if (c > target) return std::max(c - step, target);
  return c;
}

TEST(StepImageTowardBy, MovesEachChannelByItsStepWithoutPassingTheTarget) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    const Amounts steps = {static_cast<int8_t>(random() % 65), static_cast<int8_t>(random() % 65),
                           static_cast<int8_t>(random() % 65)};
    GuardedImage image(5, 2);
    GuardedImage target(5, 2);
    FillRandom(image, random, 0);
    FillRandom(target, random, 0);
    std::vector<uint16_t> expected = image.Pixels();
    const std::vector<uint16_t> goal = target.Pixels();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Rgb p = ToRgb(expected[i]);
      const Rgb t = ToRgb(goal[i]);
      expected[i] = Rgb565({StepChannel(p.r, t.r, steps.r), StepChannel(p.g, t.g, steps.g),
                            StepChannel(p.b, t.b, steps.b)});
    }
    StepImageTowardBy(image.image, target.image, steps.r, steps.g, steps.b);
    ASSERT_EQ(image.Pixels(), expected) << "round " << round;
    ASSERT_EQ(target.Pixels(), goal);
  }
}

TEST(StepImageTowardBy, ZeroStepsChangeNothingAndLargeStepsArriveAtOnce) {
  std::mt19937 random(12);
  GuardedImage image(6, 3);
  GuardedImage target(6, 3);
  FillRandom(image, random, 0);
  FillRandom(target, random, 0);
  const std::vector<uint16_t> before = image.Pixels();
  StepImageTowardBy(image.image, target.image, 0, 0, 0);
  EXPECT_EQ(image.Pixels(), before);
  // Channel distances are at most 63, so one call with steps of 64 ends on the target whatever the
  // random pixels are.
  StepImageTowardBy(image.image, target.image, 64, 64, 64);
  EXPECT_EQ(image.Pixels(), target.Pixels());
}

TEST(StepImageToward, WorkedValuesAndArrivalWithin32Calls) {
  struct Case {
    Rgb from, toward;
    std::vector<Rgb> steps;
  };
  const Case cases[] = {
      {{0, 0, 0}, {31, 63, 31}, {{1, 2, 1}, {2, 4, 2}}},
      {{10, 61, 10}, {10, 62, 9}, {{10, 62, 9}}},  // a green difference of 1 closes at once
      {{7, 7, 7}, {7, 7, 7}, {{7, 7, 7}}},
      {{31, 63, 31}, {0, 0, 0}, {{30, 61, 30}}},
  };
  for (const Case& c : cases) {
    GuardedImage image(1, 1);
    GuardedImage target(1, 1);
    image.At(0, 0) = Rgb565(c.from);
    target.At(0, 0) = Rgb565(c.toward);
    for (const Rgb& step : c.steps) {
      StepImageToward(image.image, target.image);
      EXPECT_EQ(image.At(0, 0), Rgb565(step));
    }
  }
  std::mt19937 random(13);
  GuardedImage image(16, 16);
  GuardedImage target(16, 16);
  FillRandom(image, random, 0);
  FillRandom(target, random, 0);
  // Red and blue move by 1 and have at most 31 to go. Green moves by 2: 31 calls cover 62 of a
  // distance of 63 and the 32nd closes the last 1.
  for (int call = 0; call < 32; ++call) StepImageToward(image.image, target.image);
  EXPECT_EQ(image.Pixels(), target.Pixels());
}

TEST(StepImageToward, TakesThePixelCountFromTheTarget) {
  // The image has two pixels more than the target, and they must stay 0. A count taken from the
  // image would also read past the target's pixels.
  GuardedImage image(4, 1);
  GuardedImage target(2, 1);
  image.SetPixels({0, 0, 0, 0});
  target.SetPixels({0xFFFF, 0xFFFF});
  StepImageToward(image.image, target.image);
  EXPECT_EQ(image.Pixels(), (std::vector<uint16_t>{Rgb565({1, 2, 1}), Rgb565({1, 2, 1}), 0, 0}));
}

TEST(CopyImage, CopiesTheSourcesBytesAndNothingBeyond) {
  for (int32_t width : {1, 3, 4, 5, 17, 37}) {
    GuardedImage source(width, 1);
    GuardedImage destination(width + 3, 1);
    std::vector<uint16_t> pixels(static_cast<std::size_t>(width));
    // The pattern cycles through 0x1111 to 0xFFFF, so neighbours differ and none equals the 0xBEEF
    // that marks the pixels beyond the copy.
    for (int32_t i = 0; i < width; ++i) pixels[i] = static_cast<uint16_t>(0x1111 * (i % 15 + 1));
    source.SetPixels(pixels);
    destination.SetPixels(std::vector<uint16_t>(static_cast<std::size_t>(width) + 3, 0xBEEF));
    CopyImage(source.image, destination.image);
    std::vector<uint16_t> expected = pixels;
    expected.insert(expected.end(), 3, 0xBEEF);
    EXPECT_EQ(destination.Pixels(), expected) << "width " << width;
    EXPECT_TRUE(destination.GuardsIntact());
  }
}

TEST(CopyImage, SharedMemoryReceivesTheSourceAsItWas) {
  for (int32_t shift : {-5, -1, 1, 5}) {
    GuardedImage whole(40, 1);
    std::vector<uint16_t> pixels(40);
    for (int32_t i = 0; i < 40; ++i) pixels[i] = static_cast<uint16_t>(i);
    whole.SetPixels(pixels);
    Image source;
    Image destination;
    InitImageGeometry(source, 30, 1);
    InitImageGeometry(destination, 30, 1);
    // The source covers words 5 to 34 of the 40. Shifts of -5 and 5 put the destination at 0 to 29
    // and 10 to 39, so it stays inside the memory and overlaps the source from either side.
    source.pixels = whole.image.pixels + 5;
    destination.pixels = source.pixels + shift;
    CopyImage(source, destination);
    std::vector<uint16_t> expected = pixels;
    // The expected result comes from the separate pixels vector, so overlap cannot affect it.
    // Copying word by word from the front with shift 1 would instead spread the first source value
    // over the whole destination.
    std::copy(pixels.begin() + 5, pixels.begin() + 35, expected.begin() + 5 + shift);
    EXPECT_EQ(whole.Pixels(), expected) << "shift " << shift;
  }
}

}  // namespace
}  // namespace zolt
