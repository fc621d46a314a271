// The vector kernels against the plain ones, which stay the reference: exhaustively over
// every sprite pixel, every destination channel value and every factor the rain uses, and on
// random spans of every width from 1 to 40 and of 1 to 9 rows, so every tail length of every
// register size in every grouping of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "images/blit_kernels.h"
#include "support/cpu_path_printer.h"

namespace zolt::blit {

// The rule's name in the tests' output, where Google Test would print its byte.
void PrintTo(BlitRule rule, std::ostream* os);

namespace {

constexpr BlitRule kRules[] = {BlitRule::kCopy, BlitRule::kTint, BlitRule::kHalf, BlitRule::kDim,
                               BlitRule::kAdd};

using platform::CpuPath;

class VectorKernels : public ::testing::TestWithParam<CpuPath> {
 protected:
  void SetUp() override {
    vector_ = BlitKernelTable().Own(GetParam());
    if (vector_ == nullptr) GTEST_SKIP() << "this processor, build or run has no such path";
  }
  const BlitKernels& plain_ = *BlitKernelTable().Own(CpuPath::kPlain);
  const BlitKernels* vector_ = nullptr;
};

// Destination rows whose channels run through every value: row c has red c mod 32, green c
// and blue (7c) mod 32, so across the 64 rows each channel takes each of its values.
std::vector<uint16_t> EveryChannelValueRows(std::size_t width) {
  std::vector<uint16_t> rows;
  for (int c = 0; c < 64; ++c) {
    const auto pixel = static_cast<uint16_t>((c % 32) * 2048 + c * 32 + (7 * c) % 32);
    rows.insert(rows.end(), width, pixel);
  }
  return rows;
}

// An unoptimised build (the sanitizer run) checks every ninth factor of the rain's range,
// ends included; the optimised build checks all of them.
#if defined(__OPTIMIZE__)
constexpr int kFactorStride = 1;
#else
constexpr int kFactorStride = 9;
#endif

// Both vector paths against one plain result per factor and key choice, for one rule.
class EveryPixelAndFactor : public ::testing::TestWithParam<BlitRule> {};

TEST_P(EveryPixelAndFactor, VectorKernelsEqualThePlainOnes) {
  std::vector<const BlitKernels*> paths;
  for (CpuPath path : {CpuPath::kSse2, CpuPath::kAvx2}) {
    if (BlitKernelTable().Own(path) != nullptr) paths.push_back(BlitKernelTable().Own(path));
  }
  if (paths.empty()) GTEST_SKIP() << "this processor, build or run has no vector path";
  const BlitKernels& plain = *BlitKernelTable().Own(CpuPath::kPlain);
  const BlitRule rule = GetParam();
  constexpr int32_t kWidth = 65536;
  std::vector<uint16_t> everyPixel(kWidth);
  for (int32_t i = 0; i < kWidth; ++i) everyPixel[i] = static_cast<uint16_t>(i);
  const std::vector<uint16_t> destination = EveryChannelValueRows(kWidth);
  std::vector<uint16_t> expected(destination.size());
  std::vector<uint16_t> actual(destination.size());
  // Every row reads the same sprite row: a read stride of 0.
  auto run = [&](const BlitKernels& kernels, bool keyed, const BlitArgs& args,
                 std::vector<uint16_t>& out) {
    std::copy(destination.begin(), destination.end(), out.begin());
    kernels.Get(rule, keyed)({everyPixel.data(), 0, out.data(), kWidth, kWidth, 64}, args);
  };
  const bool hasFactors = rule == BlitRule::kTint || rule == BlitRule::kDim;
  const int lastFactor = hasFactors ? 35 : -10;
  for (int factor = -10; factor <= lastFactor; factor += kFactorStride) {
    // The key is one of the row's pixels, so the keyed kernels skip it and apply the rule to
    // every other value: a grey that differs with the factor, and the rain's black, which a
    // factor of 0 or more tints to nothing.
    const auto f = static_cast<int8_t>(hasFactors ? factor : 0);
    for (const auto key : {static_cast<uint16_t>(0x0841 * (factor + 11)), uint16_t{0}}) {
      const BlitArgs args = {{f, f, f}, key};
      for (bool keyed : {false, true}) {
        run(plain, keyed, args, expected);
        for (const BlitKernels* vector : paths) {
          run(*vector, keyed, args, actual);
          ASSERT_TRUE(expected == actual)
              << "factor " << factor << " key " << key << " keyed " << keyed;
        }
      }
    }
  }
}

const char* const kRuleNames[] = {"Copy", "Tint", "Half", "Dim", "Add"};

std::string RuleName(const ::testing::TestParamInfo<BlitRule>& info) {
  return kRuleNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Rules, EveryPixelAndFactor, ::testing::ValuesIn(kRules), RuleName);

TEST_P(VectorKernels, EqualThePlainKernelsOnRandomSpansOfEveryWidth) {
  std::mt19937 random(99);
  constexpr int32_t kLargeWidth = 53;
  for (int round = 0; round < 20; ++round) {
    // 1 to 9 rows: rows are handled in groups of up to four, so every count of rows left
    // over after the groups comes up.
    const int32_t rows = 1 + round % 9;
    for (int32_t width = 1; width <= 40; ++width) {
      for (BlitRule rule : kRules) {
        for (bool keyed : {false, true}) {
          // Factors over the whole 8-bit range, different per channel; many key pixels.
          const BlitArgs args = {{static_cast<int8_t>(random()), static_cast<int8_t>(random()),
                                  static_cast<int8_t>(random())},
                                 static_cast<uint16_t>(random() % 4 == 0 ? 0 : random())};
          std::vector<uint16_t> sprite(static_cast<std::size_t>(width) * rows);
          std::vector<uint16_t> large(static_cast<std::size_t>(kLargeWidth) * rows);
          for (uint16_t& p : sprite) p = random() % 3 == 0 ? args.key : random();
          for (uint16_t& p : large) p = random();
          const int32_t offset = static_cast<int32_t>(random() % (kLargeWidth - width + 1));
          std::vector<uint16_t> expected = large;
          std::vector<uint16_t> actual = large;
          plain_.Get(rule, keyed)(
              {sprite.data(), width, expected.data() + offset, kLargeWidth, width, rows}, args);
          vector_->Get(rule, keyed)(
              {sprite.data(), width, actual.data() + offset, kLargeWidth, width, rows}, args);
          ASSERT_EQ(expected, actual)
              << "rule " << static_cast<int>(rule) << " width " << width << " keyed " << keyed;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, VectorKernels, ::testing::Values(CpuPath::kSse2, CpuPath::kAvx2),
                         [](const auto& info) { return platform::CpuPathName(info.param); });

TEST(BlitPaths, TheBlitsTakeTheKernelsOfThePathInUse) {
  for (CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
    const platform::ScopedCpuPath scope(path);
    EXPECT_EQ(&ActiveKernels(), &BlitKernelTable().AtOrBelow(platform::ActiveCpuPath()));
  }
#if ZOLT_SSE2_LOOPS
  // SSE2 is part of every x86-64 processor, WebAssembly with SIMD runs its loops, and this
  // build has its kernels.
  if (platform::CpuPathRuns(CpuPath::kSse2)) {
    EXPECT_NE(BlitKernelTable().Own(CpuPath::kSse2), nullptr);
  }
#endif
}

}  // namespace

void PrintTo(BlitRule rule, std::ostream* os) {
  *os << kRuleNames[static_cast<int>(rule)];
}

}  // namespace zolt::blit
