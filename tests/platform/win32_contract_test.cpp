// The back-end contract on the Windows back end, under wine with a display: the keys come as
// the window messages Windows sends.
#include <cstdint>

#include "platform/back_end.h"
#include "platform/key_table.h"
#include "platform/win32/win32_native.h"
#include "tests/platform/back_end_contract.h"

namespace zolt::platform::contract {

void SendWindowsKey(uint32_t usage, bool keyUp, bool repeat);

namespace {

const BackEndUnderTest kWin32 = {"win32", StartLayersOver, SendWindowsKey, true};

INSTANTIATE_TEST_SUITE_P(Win32, BackEndContract, testing::Values(&kWin32), ContractName);

}  // namespace

// Windows' own codes of the keys: each reaches the key code table with the scan code the
// desktop's and the page's keys give, the grey keys after E0 apart from their keypad twins.
TEST(Win32Keys, WindowsCodesGiveTheUsagesOfTheirKeys) {
  struct Case {
    uint8_t windows;
    bool extended;
    uint32_t usage;
    uint8_t pc;
  };
  const Case cases[] = {
      {0x01, false, 0x29, 0x01},  // Escape
      {0x10, false, 0x14, 0x10},  // Q
      {0x4B, false, 0x5C, 0x4B},  // keypad 4
      {0x4B, true, 0x50, 0x62},   // Left
      {0x47, true, 0x4A, 0x68},   // Home
      {0x53, true, 0x4C, 0x67},   // Delete
      {0x1C, true, 0x58, 0x60},   // keypad Enter
      {0x1D, true, 0xE4, 0x6C},   // right Ctrl
      {0x38, true, 0xE6, 0x38},   // right Alt, as the left one
      {0x45, true, 0x53, 0x45},   // Num Lock
      {0x57, false, 0x44, 0x57},  // F11
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::UsageOfWindowsKey(c.windows, c.extended), c.usage) << int{c.windows};
    EXPECT_EQ(PcScanCodeOfUsage(c.usage), c.pc) << int{c.windows};
    uint8_t scanCode = 0;
    bool extended = !c.extended;
    ASSERT_TRUE(win32::WindowsKeyOfUsage(c.usage, scanCode, extended));
    EXPECT_EQ(scanCode, c.windows);
    EXPECT_EQ(extended, c.extended);
  }
  EXPECT_EQ(win32::UsageOfWindowsKey(0x2A, true), 0u);  // the shift that some keys fake
}

}  // namespace zolt::platform::contract
