#include <cstdint>

#include "platform/back_end.h"
#include "platform/frame_scaler.h"
#include "platform/page_buffer.h"
#include "platform/web/web_page.h"

namespace zolt::platform::web {

namespace {

constexpr uint32_t kScanLineAlignment = 3;
constexpr int32_t kLargestCanvasSide = 16384;
// The canvas's pixels: red, green, blue and alpha bytes in this order, alpha opaque.
constexpr PixelLayout kCanvasLayout = {4, 0, 8, 16, 0xFF000000u};

// The overlay is the source's pixels converted to the canvas's by the frame scaler at the
// source's own size; the page draws them scaled to the destination.
struct OverlayState {
  bool open = false;
  bool configured = false;
  int32_t width = 0;
  int32_t height = 0;
  OverlaySetup setup;
  bool nearest = false;
  FrameScale scale;
  PageBuffer buffer;     // what the program writes during an update, rows sourcePitch apart
  PageBuffer converted;  // the canvas's pixels, four bytes each
};

OverlayState state;

void DropSource() {
  state.configured = false;
  state.width = state.height = 0;
  state.buffer.Clear();
  state.converted.Clear();
  zolt_web_forget_frame();
}

// The destination on the canvas, whose rows count downwards from the page's top.
void AimAtDestination() {
  const TopDownRect d = TopDown(state.setup.destination, PageRect().top + 1);
  zolt_web_set_destination(static_cast<int32_t>(d.x), static_cast<int32_t>(d.y),
                           static_cast<int32_t>(d.width), static_cast<int32_t>(d.height),
                           state.nearest ? 1 : 0);
}

void ShowConverted(const void* pixels, std::ptrdiff_t pitch) {
  ScaleFrame(state.scale, static_cast<const uint16_t*>(pixels), pitch, state.converted.data(),
             std::ptrdiff_t{state.width} * 4);
  zolt_web_show_frame(state.converted.data(), state.width, state.height);
}

}  // namespace

}  // namespace zolt::platform::web

namespace zolt::platform {

using web::state;

uint32_t InitOverlay() {
  if (!web::WindowOpen()) return HWVIDEO_ERROR_NO_HW;
  state.open = true;
  return HWVIDEO_DONE;
}

// Browsers draw no canvas of more than 16384 pixels a side (Chromium: nor of more pixels than
// a square of that side holds).
ScreenSize LargestOverlaySource() {
  return {web::kLargestCanvasSide, web::kLargestCanvasSide};
}

uint32_t QueryOverlayCaps(OverlayCaps& caps) {
  if (!state.open) return HWVIDEO_ERROR_NO_HW;
  return AnswerOverlayCaps(caps, FourCc('B', 'G', 'R', '4'), web::kScanLineAlignment);
}

uint32_t backend::ConfigureOverlaySource(const OverlaySetup& setup,
                                         std::optional<SourceSize> source, bool allowed) {
  if (!state.open || !allowed) return HWVIDEO_ERROR;
  if (!source) return HWVIDEO_ERROR_PARAMETER;
  const auto width = static_cast<int32_t>(source->width);
  const auto height = static_cast<int32_t>(source->height);
  const std::size_t bufferBytes = std::size_t{setup.sourcePitch} * height;
  if (!state.configured || width != state.width || height != state.height ||
      state.buffer.size() != bufferBytes) {
    web::DropSource();
    if (!PlanFrameScale(state.scale, width, height, width, height, web::kCanvasLayout,
                        ScaleFilter::kNearest) ||
        !state.buffer.Assign(bufferBytes, 0) ||
        !state.converted.Assign(static_cast<std::size_t>(width) * height * 4, 0)) {
      return HWVIDEO_ERROR_LOW_VRAM;
    }
    state.configured = true;
    state.width = width;
    state.height = height;
  }
  state.setup = setup;
  web::AimAtDestination();
  return HWVIDEO_DONE;
}

void backend::DropOverlaySource() {
  web::DropSource();
}

uint32_t backend::BeginOverlayUpdate(void*& buffer, bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  buffer = state.buffer.data();
  return HWVIDEO_DONE;
}

uint32_t backend::EndOverlayUpdate(bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  web::ShowConverted(state.buffer.data(), state.setup.sourcePitch);
  return HWVIDEO_DONE;
}

// The conversion reads the program's frame where it lies, so no copy is needed.
uint32_t backend::ShowOverlayFrame(const void* pixels, uint32_t pitch, bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  web::ShowConverted(pixels, pitch);
  return HWVIDEO_DONE;
}

void UseNearestScaling(bool nearest) {
  state.nearest = nearest;
}

// The canvas keeps the last frame drawn.
void backend::CloseOverlay() {
  state = web::OverlayState{};
}

}  // namespace zolt::platform
