#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/overlay.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/short_address.h"

namespace zolt::platform::sdl {

namespace {

// SDL's textures keep their rows 4-byte aligned.
constexpr uint32_t kScanLineAlignment = 3;

// The overlay is a streaming RGB565 texture that the renderer scales to the destination.
struct OverlayState {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // exists only after a set-up that succeeded
  int width = 0;
  int height = 0;
  OverlaySetup setup;
  bool hasFrame = false;
  bool nearest = false;
  uint32_t background = 0;
  // During an update: the locked texture and, when its pitch is not the declared one, the
  // buffer laid out with the declared pitch that the program writes instead.
  bool updating = false;
  uint8_t* locked = nullptr;
  int lockedPitch = 0;
  std::vector<uint8_t> staging;
  bool usingStaging = false;
};

OverlayState state;

void ApplyScaleMode() {
  if (state.texture == nullptr) return;
  SDL_SetTextureScaleMode(state.texture,
                          state.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void DropTexture() {
  if (state.texture != nullptr) SDL_DestroyTexture(state.texture);
  state.texture = nullptr;
  state.width = state.height = 0;
  state.hasFrame = false;
}

// FOURCC of the desktop's pixel format.
uint32_t ScreenColourFormat() {
  SDL_DisplayMode mode;
  SDL_Window* window = FrameSdlWindow();
  const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  if (SDL_ISPIXELFORMAT_INDEXED(mode.format)) return FOURCC_LUT8;
  switch (SDL_BITSPERPIXEL(mode.format)) {
    case 15:
      return FourCc('R', '5', '5', '5');
    case 16:
      return FOURCC_R565;
    case 24:
      return FourCc('B', 'G', 'R', '3');
    default:
      return FourCc('B', 'G', 'R', '4');
  }
}

bool SetupIsValid(const OverlaySetup& setup, int& width, int& height) {
  const int64_t w = int64_t{setup.source.right} - setup.source.left;
  const int64_t h = int64_t{setup.source.bottom} - setup.source.top;
  if (setup.length != sizeof(OverlaySetup) || setup.sourceFormat != FOURCC_R565) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || setup.sourcePitch < w * 2) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The destination, a desktop rectangle with y up, in the window's drawing coordinates.
SDL_Rect DestinationInWindow(SDL_Window* window) {
  int x = 0, y = 0, windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(state.renderer, &outputWidth, &outputHeight) != 0) {
    outputWidth = windowWidth;
    outputHeight = windowHeight;
  }
  const Rect& d = state.setup.destination;
  const int64_t left = int64_t{d.left} - x;
  const int64_t top = int64_t{DesktopHeight()} - 1 - d.top - y;
  const int64_t width = int64_t{d.right} - d.left + 1;
  const int64_t height = int64_t{d.top} - d.bottom + 1;
  // Windows on scaled screens draw more pixels than their size in screen units.
  const auto scale = [](int64_t value, int output, int size) {
    return static_cast<int>(value * output / (size > 0 ? size : 1));
  };
  return {scale(left, outputWidth, windowWidth), scale(top, outputHeight, windowHeight),
          scale(width, outputWidth, windowWidth), scale(height, outputHeight, windowHeight)};
}

// Moves the rows written at the declared pitch into the texture at the pitch it has.
void CopyStagingToTexture() {
  const auto rowBytes = static_cast<std::size_t>(state.width) * 2;
  for (int y = 0; y < state.height; ++y) {
    std::memcpy(state.locked + static_cast<std::size_t>(y) * state.lockedPitch,
                state.staging.data() + static_cast<std::size_t>(y) * state.setup.sourcePitch,
                rowBytes);
  }
}

}  // namespace

void PaintOverlayBackground(uint32_t rgb) {
  state.background = rgb;
  RedrawOverlay();
}

void RedrawOverlay() {
  SDL_Window* window = FrameSdlWindow();
  if (state.renderer == nullptr || window == nullptr || state.updating) return;
  const uint32_t rgb = state.background;
  SDL_SetRenderDrawColor(state.renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
  SDL_RenderClear(state.renderer);
  if (state.texture != nullptr && state.hasFrame) {
    const SDL_Rect destination = DestinationInWindow(window);
    SDL_RenderCopy(state.renderer, state.texture, nullptr, &destination);
  }
  SDL_RenderPresent(state.renderer);
}

}  // namespace zolt::platform::sdl

namespace zolt::platform {

using sdl::state;

uint32_t InitOverlay() {
  SDL_Window* window = sdl::FrameSdlWindow();
  if (window == nullptr) return HWVIDEO_ERROR_NO_HW;
  if (state.renderer != nullptr) return HWVIDEO_DONE;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A window of another program has no GL set-up; the software renderer draws into its
  // window surface.
  const Uint32 flags = sdl::FrameIsForeign() ? SDL_RENDERER_SOFTWARE : 0;
  state.renderer = SDL_CreateRenderer(window, -1, flags);
  return state.renderer != nullptr ? HWVIDEO_DONE : HWVIDEO_ERROR_NO_HW;
}

uint32_t QueryOverlayCaps(OverlayCaps& caps) {
  if (state.renderer == nullptr) return HWVIDEO_ERROR_NO_HW;
  auto* list = static_cast<uint32_t*>(BlockAtShortAddress(caps.sourceFormatList));
  const bool roomForAll = list != nullptr && caps.sourceFormatCount >= 1;
  caps.screenColourFormat = sdl::ScreenColourFormat();
  caps.scanLineAlignment = sdl::kScanLineAlignment;
  caps.sourceFormatCount = 1;
  if (!roomForAll) return HWVIDEO_ERROR_PARAMETER;
  list[0] = FOURCC_R565;
  return HWVIDEO_DONE;
}

uint32_t ConfigureOverlay(const OverlaySetup& setup) {
  if (state.renderer == nullptr || state.updating) return HWVIDEO_ERROR;
  int width = 0, height = 0;
  if (!sdl::SetupIsValid(setup, width, height)) {
    sdl::DropTexture();
    return HWVIDEO_ERROR_PARAMETER;
  }
  if (state.texture == nullptr || width != state.width || height != state.height) {
    sdl::DropTexture();
    state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB565,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
    if (state.texture == nullptr) return HWVIDEO_ERROR_LOW_VRAM;
    state.width = width;
    state.height = height;
  }
  sdl::ApplyScaleMode();
  state.setup = setup;
  sdl::RedrawOverlay();  // the last frame at the new destination
  return HWVIDEO_DONE;
}

uint32_t BeginOverlayUpdate(void*& buffer, uint32_t& /*flag*/) {
  buffer = nullptr;
  if (state.texture == nullptr || state.updating) return HWVIDEO_ERROR;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(state.texture, nullptr, &pixels, &pitch) != 0) return HWVIDEO_ERROR;
  state.locked = static_cast<uint8_t*>(pixels);
  state.lockedPitch = pitch;
  state.usingStaging = static_cast<uint32_t>(pitch) != state.setup.sourcePitch;
  if (state.usingStaging) {
    state.staging.resize(static_cast<std::size_t>(state.setup.sourcePitch) * state.height);
    buffer = state.staging.data();
  } else {
    buffer = state.locked;
  }
  state.updating = true;
  return HWVIDEO_DONE;
}

uint32_t EndOverlayUpdate() {
  if (!state.updating) return HWVIDEO_ERROR;
  if (state.usingStaging) sdl::CopyStagingToTexture();
  SDL_UnlockTexture(state.texture);
  state.updating = false;
  state.locked = nullptr;
  state.hasFrame = true;
  sdl::RedrawOverlay();
  return HWVIDEO_DONE;
}

void UseNearestScaling(bool nearest) {
  state.nearest = nearest;
}

void CloseOverlay() {
  if (state.updating) SDL_UnlockTexture(state.texture);
  sdl::DropTexture();
  if (state.renderer != nullptr) SDL_DestroyRenderer(state.renderer);
  state = sdl::OverlayState{};
}

}  // namespace zolt::platform
