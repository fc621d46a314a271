#include "display/present.h"

#include <cstring>

#include "core/image.h"
#include "display/keys.h"
#include "display/window.h"
#include "platform/overlay.h"
#include "platform/window.h"

namespace zolt {

// Copies the whole frame into the buffer laid out as overlaySetup declares it. With rows back
// to back on both sides (and the screen geometry of the same frame, since that sizes the
// copy) the frame moves as one block, its last part of a block too; otherwise row by row,
// each row at its pitch.
static void CopyFrameToOverlay(const uint16_t* pixels, uint8_t* buffer) {
  const auto [width, height] = platform::SourceSizeOf(overlaySetup);
  if (width <= 0 || height <= 0) return;
  const int64_t rowBytes = width * 2;
  const int64_t pitch = overlaySetup.sourcePitch;
  if (pitch == rowBytes && screenByteSize == rowBytes * height) {
    CopyWholeScreenBuffer(pixels, reinterpret_cast<uint16_t*>(buffer));
    return;
  }
  const auto* row = reinterpret_cast<const uint8_t*>(pixels);
  for (int64_t y = 0; y < height; ++y) {
    std::memcpy(buffer + y * pitch, row + y * rowBytes, static_cast<std::size_t>(rowBytes));
  }
}

void PresentFrame(const uint16_t* pixels) {
  // An overlay that reads the frame where it is needs no copy of it.
  const int64_t rowBytes = platform::SourceSizeOf(overlaySetup).width * 2;
  if (pixels != nullptr && rowBytes > 0 &&
      platform::ShowOverlayFrame(pixels, static_cast<uint32_t>(rowBytes)) ==
          platform::HWVIDEO_DONE) {
    return;
  }
  void* buffer = nullptr;
  uint32_t flag = 1;
  const uint32_t result = platform::BeginOverlayUpdate(buffer, flag);
  if (result == platform::HWVIDEO_DONE && buffer != nullptr && pixels != nullptr) {
    CopyFrameToOverlay(pixels, static_cast<uint8_t*>(buffer));
  }
  platform::EndOverlayUpdate();  // also after a failed begin
}

void PresentScreenBuffer() {
  PresentFrame(screenBuffer);
}

void PumpMessages() {
  StartKeyPump();
  platform::Message message;
  while (platform::PeekMessage(message)) {
    if (message.code == platform::WM_QUIT) return;
    platform::DispatchMessage(message);
  }
}

void RequestStop() {
  running = false;
}

}  // namespace zolt
