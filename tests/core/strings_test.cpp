/*
 * Checks the text conversions that write into a caller's string, and the limit of 255 characters
 * they share with CutText. One string is reused from case to case, so each call must replace the
 * old text rather than append to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/strings.h"

namespace zolt {
namespace {

TEST(StringServices, IntegersInDecimalHexAndBinary) {
  std::string text;
  const std::pair<int32_t, const char*> decimals[] = {
      {0, "0"}, {42, "42"}, {-7, "-7"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
  for (const auto& [value, expected] : decimals) {
    DecimalString(value, text);
    EXPECT_EQ(text, expected);
  }
  const std::pair<uint32_t, const char*> hexes[] = {
      {255, "$000000FF"}, {0, "$00000000"}, {4294967295u, "$FFFFFFFF"}, {0xABCDEF, "$00ABCDEF"}};
  for (const auto& [value, expected] : hexes) {
    HexString(value, text);
    EXPECT_EQ(text, expected);
  }
  // Eight digits are the minimum, not a fixed width: 5 is padded with zeros, while 256 needs nine
  // digits and gets them.
  const std::pair<uint16_t, const char*> binaries[] = {{5, "00000101"},
                                                       {0, "00000000"},
                                                       {256, "100000000"},
                                                       {65535, "1111111111111111"},
                                                       {255, "11111111"}};
  for (const auto& [value, expected] : binaries) {
    BinaryString(value, text);
    EXPECT_EQ(text, expected);
  }
}

TEST(StringServices, RealStringIsFixedPointRightAligned) {
  struct Case {
    float value;
    uint8_t width, decimals;
    const char* text;
  };
  // The width only pads: 12345 in width 3 keeps all five digits. With no decimals the tie 2.5 goes
  // to the even 2.
  const Case cases[] = {
      {3.25f, 8, 2, "    3.25"}, {-1.5f, 0, 1, "-1.5"},     {2.5f, 0, 0, "2"},
      {0.125f, 6, 3, " 0.125"},  {12345.0f, 3, 0, "12345"}, {1.0f, 1, 4, "1.0000"},
  };
  std::string text;
  for (const Case& c : cases) {
    RealString(c.value, c.width, c.decimals, text);
    EXPECT_EQ(text, c.text) << c.value;
  }
  RealString(1.0f, 255, 0, text);
  EXPECT_EQ(text, std::string(254, ' ') + "1");
  RealString(1.0f, 10, 255, text);  // 257 characters before the cut
  EXPECT_EQ(text.size(), 255u);
  // The cut takes the end of the text, so the number still starts correctly and loses its last two
  // zeros.
  EXPECT_EQ(text.substr(0, 3), "1.0");
}

TEST(StringServices, CharArrayStopsAtZeroOrAfter255) {
  std::string text;
  uint16_t count = 0;
  CharArrayToString("abc\0def", text, count);
  EXPECT_EQ(text, "abc");
  // The count includes the terminating zero: three characters and the zero make 4, and an empty
  // text gives 1.
  EXPECT_EQ(count, 4);
  CharArrayToString("", text, count);
  EXPECT_EQ(text, "");
  EXPECT_EQ(count, 1);
  // Exactly 255 characters and no zero within them: nothing beyond is read.
  const std::string full(255, 'z');
  CharArrayToString(full.data(), text, count);
  EXPECT_EQ(text, full);
  EXPECT_EQ(count, 255);
  const std::string shorter = std::string(254, 'y');
  CharArrayToString(shorter.c_str(), text, count);
  // The same count as for 255 characters without a zero, so only the text tells the two cases
  // apart.
  EXPECT_EQ(count, 255);  // 254 characters and the zero
  EXPECT_EQ(text, shorter);
}

TEST(CutText, KeepsAtMost255Characters) {
  EXPECT_EQ(CutText("short"), "short");
  // Exactly at the limit nothing is lost; 300 characters lose 45.
  EXPECT_EQ(CutText(std::string(255, 'a')).size(), 255u);
  EXPECT_EQ(CutText(std::string(300, 'a')), std::string(255, 'a'));
}

}  // namespace
}  // namespace zolt
