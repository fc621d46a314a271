// The back-end contract on the Windows back end, under wine with a display: the keys come as
// the window messages Windows sends.
#include <cstdint>

#include "platform/back_end.h"
#include "platform/win32/win32_native.h"
#include "tests/platform/back_end_contract.h"

namespace zolt::platform::contract {

void SendWindowsKey(uint8_t scanCode, bool keyUp, bool repeat);

namespace {

void StartOver() {
  CloseOverlay();
  DestroyFrameWindow(kFrameWindow);
  ResetMessageLayer();
  ResetOverlayRules();
}

const BackEndUnderTest kWin32 = {"win32", StartOver, SendWindowsKey, true};

INSTANTIATE_TEST_SUITE_P(Win32, BackEndContract, testing::Values(&kWin32), ContractName);

}  // namespace

// The key table: the codes Windows gives a key (with the prefix E0 for the grey keys) and the
// PC scan codes the key code table reads.
TEST(Win32Keys, GreyKeysTakeTheDesktopsSingleCodes) {
  struct Case {
    uint8_t windows;
    bool extended;
    uint8_t pc;
  };
  const Case cases[] = {
      {0x01, false, 0x01}, {0x10, false, 0x10}, {0x4B, false, 0x4B},  // Escape, Q, keypad 4
      {0x57, false, 0x57}, {0x4B, true, 0x62},  {0x4D, true, 0x63},   // F11, Left, Right
      {0x48, true, 0x64},  {0x50, true, 0x65},  {0x47, true, 0x68},   // Up, Down, Home
      {0x53, true, 0x67},  {0x1C, true, 0x60},  {0x1D, true, 0x6C},   // Delete, Enter, Ctrl
      {0x38, true, 0x38},  {0x2A, true, 0x00},  {0x80, false, 0x00},  // Alt, fake Shift, none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::PcScanCodeOf(c.windows, c.extended), c.pc)
        << int{c.windows} << (c.extended ? " after E0" : "");
  }
}

}  // namespace zolt::platform::contract
