// A fresh headless back end and display state for every display test.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/dialogs.h"
#include "display/frame_timer.h"
#include "display/keys.h"
#include "display/window.h"
#include "platform/headless/script.h"
#include "support/temp_dir.h"

namespace zolt::test {

class DisplayTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    ResetDisplay();
  }
  void TearDown() override {
    StopSystemTimer();
    InTempDir::TearDown();
  }
  // The back end's script and every display value as at start.
  static void ResetDisplay() {
    StopSystemTimer();
    headless::ResetScript();
    fullScreenOverlay = false;
    hostWindowId = 0;
    windowAtFrameSize = false;
    frameFit = FrameFit::kStretch;
    frameZoom = 1;
    windowTitle = "HWVIDEO DEMO";
    running = false;
    displayActive = false;
    overlayCaps = {};
    overlaySetup = {};
    ClearKeyTable();
    lastKeyCode = 0;
    StartFrameTimer();
  }
};

// The bytes of a record as the overlay receives them.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& record) {
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// Little-endian bytes of 32-bit words.
inline std::vector<uint8_t> LittleEndianWords(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes;
  for (uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(word >> shift));
  }
  return bytes;
}

}  // namespace zolt::test
