#include "platform/key_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "display/keys.h"

namespace zolt::platform {
namespace {

uint8_t KeyCodeOfUsage(uint32_t usage) {
  return scanCodeTable[PcScanCodeOfUsage(usage)];
}

// Letters, digits and function keys by the order of their usages and of their key codes: the
// key code table gives letters and digits their character codes and F1 to F12 112 to 123.
TEST(KeyTable, LettersDigitsAndFunctionKeysGiveTheirKeyCodes) {
  for (uint32_t letter = 0; letter < 26; ++letter) {
    EXPECT_EQ(KeyCodeOfUsage(0x04 + letter), 'A' + letter) << char('A' + letter);
  }
  for (uint32_t digit = 1; digit <= 10; ++digit) {
    EXPECT_EQ(KeyCodeOfUsage(0x1D + digit), '0' + digit % 10) << digit % 10;
  }
  for (uint32_t key = 0; key < 12; ++key) {
    EXPECT_EQ(KeyCodeOfUsage(0x3A + key), 112 + key) << "F" << key + 1;
  }
}

// Every other key by its usage and the set-1 code it gives. The grey keys take 0x60 to 0x6C,
// where the key code table keeps codes for them apart from the keypad's.
TEST(KeyTable, EveryOtherKeyGivesItsScanCode) {
  const std::map<uint32_t, uint8_t> scanCodes = {
      {0x28, 0x1C}, {0x29, 0x01}, {0x2A, 0x0E}, {0x2B, 0x0F}, {0x2C, 0x39}, {0x2D, 0x0C},
      {0x2E, 0x0D}, {0x2F, 0x1A}, {0x30, 0x1B}, {0x31, 0x2B}, {0x32, 0x2B}, {0x33, 0x27},
      {0x34, 0x28}, {0x35, 0x29}, {0x36, 0x33}, {0x37, 0x34}, {0x38, 0x35}, {0x39, 0x3A},
      {0x46, 0x54}, {0x47, 0x46}, {0x48, 0x00}, {0x49, 0x66}, {0x4A, 0x68}, {0x4B, 0x6A},
      {0x4C, 0x67}, {0x4D, 0x69}, {0x4E, 0x6B}, {0x4F, 0x63}, {0x50, 0x62}, {0x51, 0x65},
      {0x52, 0x64}, {0x53, 0x45}, {0x54, 0x61}, {0x55, 0x37}, {0x56, 0x4A}, {0x57, 0x4E},
      {0x58, 0x60}, {0x59, 0x4F}, {0x5A, 0x50}, {0x5B, 0x51}, {0x5C, 0x4B}, {0x5D, 0x4C},
      {0x5E, 0x4D}, {0x5F, 0x47}, {0x60, 0x48}, {0x61, 0x49}, {0x62, 0x52}, {0x63, 0x53},
      {0x64, 0x56}, {0x65, 0x5D}, {0x9A, 0x54}, {0xE0, 0x1D}, {0xE1, 0x2A}, {0xE2, 0x38},
      {0xE3, 0x5B}, {0xE4, 0x6C}, {0xE5, 0x36}, {0xE6, 0x38}, {0xE7, 0x5C},
  };
  for (const auto& [usage, scanCode] : scanCodes) {
    EXPECT_EQ(PcScanCodeOfUsage(usage), scanCode) << std::hex << "usage 0x" << usage;
  }
  // Nothing else has a scan code: no usage below the letters, none between the keys above,
  // none past the last modifier.
  for (uint32_t usage : {0u, 1u, 3u, 0x66u, 0x99u, 0x9Bu, 0xDFu, 0xE8u, 0xFFFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(PcScanCodeOfUsage(usage), 0) << std::hex << "usage 0x" << usage;
  }
}

// What the program sees: the grey keys and their keypad twins give different key codes.
TEST(KeyTable, GreyKeysAndKeypadKeysGiveTheirOwnKeyCodes) {
  struct Case {
    const char* key;
    uint32_t usage;
    uint8_t keyCode;
  };
  const Case cases[] = {
      {"Left", 0x50, 100},    {"keypad 4", 0x5C, 37},     {"Home", 0x4A, 103},
      {"keypad 7", 0x5F, 36}, {"Delete", 0x4C, 110},      {"keypad .", 0x63, 46},
      {"Return", 0x28, 13},   {"keypad Enter", 0x58, 13}, {"right Ctrl", 0xE4, 17},
      {"Escape", 0x29, 27},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeOfUsage(c.usage), c.keyCode) << c.key;
}

}  // namespace
}  // namespace zolt::platform
