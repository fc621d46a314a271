#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/back_end.h"
#include "platform/page_buffer.h"
#include "platform/present_choice.h"
#include "platform/sdl/sdl_display_offer.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/sdl/sdl_surface.h"
#include "platform/x11/x11_server_scale.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::sdl {

namespace {

// SDL's textures keep their rows 4-byte aligned.
constexpr uint32_t kScanLineAlignment = 3;
constexpr unsigned int kGlRendererName = 0x1F01;  // GL_RENDERER

// The overlay is a streaming RGB565 texture that the renderer scales to the destination, or
// the window surface that the frame scaler writes.
struct OverlayState {
  bool open = false;
  PresentPath path = PresentPath::kTexture;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the texture path's, after a set-up that succeeded
  bool configured = false;         // a set-up succeeded
  int width = 0;
  int height = 0;
  OverlaySetup setup;
  bool hasFrame = false;
  ScaleFilter filter = ScaleFilter::kLinear;  // what ZOLT_SCALE asks for
  // The surface path in an X11 window: frames reach the server through the program's own
  // shared memory (platform/x11/x11_server_scale.h), never through SDL's window surface,
  // whose shared memory any user could attach. Who scales them is chosen by measuring
  // both ways where both can (scalingTrial), unless the surface is named, which is the
  // program's own scaling always.
  bool ownX11 = false;
  // A window whose pixels index a palette: nothing is shown in it, and the screen's format
  // says LUT8, so that the program says it cannot handle it.
  bool palette = false;
  bool programScalingOnly = false;
  ScalingTrial scalingTrial;
  std::optional<ScalingWay> scalingWay;
  bool nearest = false;  // the program asks for repeated pixels
  uint32_t background = 0;
  // During an update: the locked texture and, when its pitch is not the declared one, the
  // buffer laid out with the declared pitch that the program writes instead. The surface
  // path always hands out that buffer.
  bool updating = false;
  uint8_t* locked = nullptr;
  int lockedPitch = 0;
  PageBuffer staging;
  bool usingStaging = false;
  // The surface path's last frame when it is ours (the staging buffer). A frame of the
  // program's own is read only while PresentFrame runs: after it returns the program may
  // free or reuse that memory, so redraws then show the surface as it is, or wait for the
  // next frame when the surface was made anew.
  const uint16_t* shownPixels = nullptr;
  std::ptrdiff_t shownPitch = 0;
};

OverlayState state;

ScaleFilter FilterInForce() {
  return state.nearest ? ScaleFilter::kNearest : state.filter;
}

// The filter in force, for the texture or the surface of the path that is open.
void ApplyFilter() {
  const ScaleFilter filter = FilterInForce();
  if (state.path == PresentPath::kSurface) {
    SetSurfaceFilter(filter);
  } else if (state.texture != nullptr) {
    sdl::Sdl().SDL_SetTextureScaleMode(state.texture, filter == ScaleFilter::kNearest
                                                          ? SDL_ScaleModeNearest
                                                          : SDL_ScaleModeLinear);
  }
}

void DropTexture() {
  if (state.texture != nullptr) sdl::Sdl().SDL_DestroyTexture(state.texture);
  state.texture = nullptr;
}

void DropSource() {
  DropTexture();
  state.configured = false;
  state.width = state.height = 0;
  state.hasFrame = false;
  state.shownPixels = nullptr;
}

// A staging buffer of at least `bytes` bytes; false when none can be had.
bool ReserveStaging(std::size_t bytes) {
  if (!state.staging.empty() && state.staging.size() >= bytes) return true;
  state.shownPixels = nullptr;  // the old buffer goes, also when no new one can be had
  return state.staging.Assign(bytes, 0) && !state.staging.empty();
}

// The bits of the desktop's pixels (as SDL counts them: 24 for 8 bits a channel in 32), 0
// where unknown, and whether they index a palette.
int DesktopBits(bool& palette) {
  palette = state.palette;
  if (x11::ForeignFrameAttached()) return x11::ForeignFrameScreenDepth();
  SDL_DisplayMode mode;
  SDL_Window* window = FrameSdlWindow();
  const int display = window != nullptr ? sdl::Sdl().SDL_GetWindowDisplayIndex(window) : 0;
  if (sdl::Sdl().SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  palette = palette || SDL_ISPIXELFORMAT_INDEXED(mode.format);
  return SDL_BITSPERPIXEL(mode.format);
}

// FOURCC of the desktop's pixel format.
uint32_t ScreenColourFormat() {
  bool palette = false;
  const int bits = DesktopBits(palette);
  if (palette) return FOURCC_LUT8;
  if (bits == 0) return 0;
  switch (bits) {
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

// The size the window draws in: the renderer's output or the window surface.
void OutputSize(SDL_Window* window, int windowWidth, int windowHeight, int& width, int& height) {
  width = windowWidth;
  height = windowHeight;
  if (state.path == PresentPath::kSurface) {
    if (!state.ownX11 && !state.palette) SurfaceSize(window, width, height);
  } else if (sdl::Sdl().SDL_GetRendererOutputSize(state.renderer, &width, &height) != 0) {
    width = windowWidth;
    height = windowHeight;
  }
}

// The destination, a desktop rectangle with y up, in the window's drawing coordinates.
SDL_Rect DestinationInWindow() {
  TopDownRect place{0, 0, 1, 1};
  FramePlace(place);
  const auto x = static_cast<int>(place.x), y = static_cast<int>(place.y);
  const auto windowWidth = static_cast<int>(place.width);
  const auto windowHeight = static_cast<int>(place.height);
  int outputWidth = 1, outputHeight = 1;
  OutputSize(FrameSdlWindow(), windowWidth, windowHeight, outputWidth, outputHeight);
  const TopDownRect d = TopDown(state.setup.destination, DesktopHeight());
  // Windows on scaled screens draw more pixels than their size in screen units.
  const auto scale = [](int64_t value, int output, int size) {
    return static_cast<int>(value * output / (size > 0 ? size : 1));
  };
  return {scale(d.x - x, outputWidth, windowWidth), scale(d.y - y, outputHeight, windowHeight),
          scale(d.width, outputWidth, windowWidth), scale(d.height, outputHeight, windowHeight)};
}

// Moves the rows written at the declared pitch into the texture at the pitch it has.
// Whether the window is small enough to take frames on the surface path. SDL makes no window
// surface whose bytes do not fit an int (a window grown to 32767 x 32767); the program's own X11
// pictures keep the same limit, so that such a window ends the run the same way on both, instead
// of drawing frames of gigabytes.
bool WindowTakesASurface() {
  int width = 0, height = 0;
  if (!state.ownX11) return SurfaceSize(FrameSdlWindow(), width, height);
  TopDownRect place;
  return FramePlace(place) && place.width * place.height * 4 <= INT32_MAX;
}

void CopyStagingToTexture() {
  const auto rowBytes = static_cast<std::size_t>(state.width) * 2;
  for (int y = 0; y < state.height; ++y) {
    std::memcpy(state.locked + static_cast<std::size_t>(y) * state.lockedPitch,
                state.staging.data() + static_cast<std::size_t>(y) * state.setup.sourcePitch,
                rowBytes);
  }
}

// The name that the current GL context gives its renderer; empty without one.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  if (sdl::Sdl().SDL_GL_GetCurrentContext() == nullptr) return {};
  const auto getString =
      reinterpret_cast<GetString>(sdl::Sdl().SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRendererName) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : std::string{};
}

// Makes the texture path's renderer, keeping it unless `onlyIfHardware` and it would draw in
// software; true when the texture path is open.
bool OpenTexturePath(SDL_Window* window, bool onlyIfHardware) {
  state.renderer = sdl::Sdl().SDL_CreateRenderer(window, -1, 0);
  if (state.renderer == nullptr) return false;
  SDL_RendererInfo info{};
  sdl::Sdl().SDL_GetRendererInfo(state.renderer, &info);
  const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (onlyIfHardware && RendererDrawsInSoftware(software, GlRendererName())) {
    sdl::Sdl().SDL_DestroyRenderer(state.renderer);
    state.renderer = nullptr;
    return false;
  }
  state.path = PresentPath::kTexture;
  return true;
}

// The surface path through the program's own X11 pictures in the X window, where they can
// show frames there; false where not.
bool OpenOwnX11Path(const x11::XWindowRef& target, std::optional<PresentPath> named) {
  if (!x11::OpenServerScaling(target)) return false;
  state.path = PresentPath::kSurface;
  state.ownX11 = true;
  state.programScalingOnly = named == PresentPath::kSurface && x11::ProgramScales();
  return true;
}

bool OpenPath(SDL_Window* window) {
  const std::optional<PresentPath> named = RequestedPresentPath(std::getenv("ZOLT_PRESENT"));
  // A window of another program has no GL set-up of ours: the surface is the way into it.
  const std::optional<PresentPath> requested = FrameIsForeign() ? PresentPath::kSurface : named;
  // The filter reaches the texture or the surface at each set-up (ApplyFilter).
  state.filter = RequestedScaleFilter(std::getenv("ZOLT_SCALE"));
  // Before any renderer: SDL decides once, on the first use of a window surface (the software
  // renderer's too), whether to keep it in a GL texture, which would cost as much as the
  // texture path.
  sdl::Sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Where the display rules out GL on a graphics card the automatic choice is the surface
  // without making a renderer, so no GL driver is ever loaded.
  const bool surfaceWithoutAsking =
      !requested.has_value() &&
      GuessRenderer(DescribeDisplayOffer(window)) == RendererGuess::kSurface;
  if (requested != PresentPath::kSurface && !surfaceWithoutAsking &&
      OpenTexturePath(window, !requested.has_value())) {
    return true;
  }
  if (x11::WindowHasPalette(window)) {
    state.path = PresentPath::kSurface;
    state.palette = true;
    return true;
  }
  if (OpenOwnX11Path(x11::XWindowOf(window), named)) return true;
  if (OpenSurfacePath(window)) {
    state.path = PresentPath::kSurface;
    return true;
  }
  // A surface that the scaler cannot write: the texture, even where it draws in software.
  return OpenTexturePath(window, false);
}

// The surface path into a window of another program drawn in without SDL.
bool OpenForeignFramePath() {
  state.filter = RequestedScaleFilter(std::getenv("ZOLT_SCALE"));
  return OpenOwnX11Path(x11::ForeignFrameWindow(),
                        RequestedPresentPath(std::getenv("ZOLT_PRESENT")));
}

// The way this frame goes while the trial runs, or the way chosen; the one way that can
// where only one can.
ScalingWay WayForFrame(bool serverCan, bool programCan) {
  if (!programCan) return ScalingWay::kServer;
  if (!serverCan || state.programScalingOnly) return ScalingWay::kProgram;
  return state.scalingWay.value_or(state.scalingTrial.Next());
}

// Times the frame shown that way, with the server's share, while the trial runs; when it
// ends, lets go of what the other way held.
template <typename Show>
bool ShowTimed(ScalingWay way, bool trying, Show show) {
  if (!trying) return show();
  const auto start = std::chrono::steady_clock::now();
  const bool shown = show();
  x11::WaitForServer();
  if (!shown) return false;
  const auto took = std::chrono::steady_clock::now() - start;
  state.scalingTrial.Record(way,
                            std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
  state.scalingWay = state.scalingTrial.Chosen();
  // The server's frames of the trial are done: its picture goes before the program's comes.
  if (way == ScalingWay::kServer && state.scalingTrial.Next() == ScalingWay::kProgram) {
    x11::DropServerScaling();
  }
  if (state.scalingWay == ScalingWay::kServer) x11::DropProgramScaling();
  if (state.scalingWay == ScalingWay::kProgram) x11::DropServerScaling();
  return true;
}

// The part of the rectangle inside a window of width x height; false when none is.
bool InsideWindow(const SDL_Rect& rect, int width, int height, SDL_Rect& inside) {
  const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.w, width), bottom = std::min(rect.y + rect.h, height);
  inside = {left, top, right - left, bottom - top};
  return inside.w > 0 && inside.h > 0;
}

// Shows the surface path's frame in an X11 window (or the last one again, or the background
// alone), scaled by the server or by the program; false where that way is not open.
bool ShowThroughX11(const uint16_t* pixels, const SDL_Rect& destination) {
  TopDownRect place;
  if (!state.ownX11 || !FramePlace(place)) return false;
  const auto width = static_cast<int>(place.width), height = static_cast<int>(place.height);
  SDL_Rect target{};
  if (!state.configured || !InsideWindow(destination, width, height, target)) {
    x11::ShowFrameAgain(0, 0, {0, 0, 0, 0}, width, height, state.background);
    return true;
  }
  if (pixels == nullptr) {
    x11::ShowFrameAgain(state.width, state.height, target, width, height, state.background);
    return true;
  }
  const ScaleFilter filter = FilterInForce();
  const bool serverCan =
      x11::ServerScales(state.width, state.height, target, width, height, filter);
  const bool programCan = x11::ProgramScales();
  const ScalingWay way = WayForFrame(serverCan, programCan);
  // The trial compares the ways for the filter that both can take.
  const bool trying = serverCan && programCan && !state.programScalingOnly &&
                      !state.scalingWay.has_value() && filter == ScaleFilter::kLinear;
  const bool shown = ShowTimed(way, trying, [&] {
    return way == ScalingWay::kServer
               ? x11::ShowScaledByServer(pixels, state.width, state.height, state.shownPitch,
                                         target, width, height, state.background, filter)
               : x11::ShowScaledByProgram(pixels, state.width, state.height, state.shownPitch,
                                          target, width, height, state.background, filter);
  });
  if (shown) return true;
  // That way could not take the frame (no shared memory for it): the other way from now on.
  const ScalingWay other = way == ScalingWay::kServer ? ScalingWay::kProgram : ScalingWay::kServer;
  const bool otherShown =
      other == ScalingWay::kServer
          ? serverCan &&
                x11::ShowScaledByServer(pixels, state.width, state.height, state.shownPitch, target,
                                        width, height, state.background, filter)
          : programCan &&
                x11::ShowScaledByProgram(pixels, state.width, state.height, state.shownPitch,
                                         target, width, height, state.background, filter);
  if (otherShown) {
    state.scalingWay = other;
  } else {
    x11::ShowFrameAgain(0, 0, {0, 0, 0, 0}, width, height, state.background);
  }
  return true;
}

void RedrawTexture() {
  const uint32_t rgb = state.background;
  sdl::Sdl().SDL_SetRenderDrawColor(state.renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF,
                                    rgb & 0xFF, 255);
  sdl::Sdl().SDL_RenderClear(state.renderer);
  if (state.texture != nullptr && state.hasFrame) {
    const SDL_Rect destination = DestinationInWindow();
    sdl::Sdl().SDL_RenderCopy(state.renderer, state.texture, nullptr, &destination);
  }
  sdl::Sdl().SDL_RenderPresent(state.renderer);
}

}  // namespace

void PaintOverlayBackground(uint32_t rgb) {
  // The colour key marks where the overlay shows, and this overlay covers the whole window:
  // beside the frame (the bars of a frame that keeps its shape) it shows black, as the screen
  // behind an overlay that has nothing to show there.
  state.background = rgb == state.setup.colourKey ? 0 : rgb;
  RedrawOverlay();
}

void RedrawOverlay() {
  if (!state.open || state.updating || state.palette) return;
  const uint16_t* pixels = state.shownPixels;  // cleared with the source it belongs to
  // A window of another program drawn in without SDL has no SDL window.
  if (ShowThroughX11(pixels, DestinationInWindow())) return;
  SDL_Window* window = FrameSdlWindow();
  if (window == nullptr) return;
  if (state.path == PresentPath::kTexture) {
    RedrawTexture();
    return;
  }
  const SDL_Rect destination = DestinationInWindow();
  if (pixels == nullptr && state.configured && state.hasFrame &&
      ShowSurfaceAgain(window, destination)) {
    return;
  }
  ShowOnSurface(window, pixels, state.width, state.height, state.shownPitch, destination,
                state.background);
}

}  // namespace zolt::platform::sdl

namespace zolt::platform {

using sdl::state;

uint32_t InitOverlay() {
  SDL_Window* window = sdl::FrameSdlWindow();
  const bool foreignOverX11 = x11::ForeignFrameAttached();
  if (window == nullptr && !foreignOverX11) return HWVIDEO_ERROR_NO_HW;
  if (state.open) return HWVIDEO_DONE;
  state.open = foreignOverX11 ? sdl::OpenForeignFramePath() : sdl::OpenPath(window);
  sdl::ShowFullScreenWindow();
  return state.open ? HWVIDEO_DONE : HWVIDEO_ERROR_NO_HW;
}

ScreenSize LargestOverlaySource() {
  SDL_RendererInfo info;
  // The surface path scales the source itself, up to the scaler's limit.
  if (state.path == PresentPath::kSurface) return {kLargestScaleSide, kLargestScaleSide};
  if (state.renderer == nullptr || sdl::Sdl().SDL_GetRendererInfo(state.renderer, &info) != 0) {
    return {INT32_MAX, INT32_MAX};
  }
  // The texture that holds the source can be no larger than the renderer's textures.
  return {info.max_texture_width > 0 ? info.max_texture_width : INT32_MAX,
          info.max_texture_height > 0 ? info.max_texture_height : INT32_MAX};
}

uint32_t QueryOverlayCaps(OverlayCaps& caps) {
  if (!state.open) return HWVIDEO_ERROR_NO_HW;
  return AnswerOverlayCaps(caps, sdl::ScreenColourFormat(), sdl::kScanLineAlignment);
}

uint32_t backend::ConfigureOverlaySource(const OverlaySetup& setup,
                                         std::optional<SourceSize> source, bool allowed) {
  if (!state.open || !allowed) return HWVIDEO_ERROR;
  if (!source) return HWVIDEO_ERROR_PARAMETER;
  if (state.path == PresentPath::kSurface && !state.palette && !sdl::WindowTakesASurface()) {
    return HWVIDEO_ERROR_LOW_VRAM;
  }
  const auto width = static_cast<int>(source->width);
  const auto height = static_cast<int>(source->height);
  if (!state.configured || width != state.width || height != state.height) {
    sdl::DropSource();
    if (state.path == PresentPath::kTexture) {
      state.texture = sdl::Sdl().SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB565,
                                                   SDL_TEXTUREACCESS_STREAMING, width, height);
      if (state.texture == nullptr) return HWVIDEO_ERROR_LOW_VRAM;
    }
    state.configured = true;
    state.width = width;
    state.height = height;
  }
  sdl::ApplyFilter();
  state.setup = setup;
  sdl::RedrawOverlay();  // the last frame at the new destination
  return HWVIDEO_DONE;
}

void backend::DropOverlaySource() {
  sdl::DropSource();
}

uint32_t backend::BeginOverlayUpdate(void*& buffer, bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  const std::size_t declaredBytes = std::size_t{state.setup.sourcePitch} * state.height;
  if (state.path == PresentPath::kSurface) {
    if (!sdl::ReserveStaging(declaredBytes)) return HWVIDEO_ERROR_LOW_VRAM;
    state.usingStaging = true;
  } else {
    void* pixels = nullptr;
    int pitch = 0;
    if (sdl::Sdl().SDL_LockTexture(state.texture, nullptr, &pixels, &pitch) != 0)
      return HWVIDEO_ERROR;
    state.locked = static_cast<uint8_t*>(pixels);
    state.lockedPitch = pitch;
    state.usingStaging = static_cast<uint32_t>(pitch) != state.setup.sourcePitch;
    if (state.usingStaging && !sdl::ReserveStaging(declaredBytes)) {
      sdl::Sdl().SDL_UnlockTexture(state.texture);
      return HWVIDEO_ERROR_LOW_VRAM;
    }
  }
  buffer = state.usingStaging ? state.staging.data() : state.locked;
  state.updating = true;
  return HWVIDEO_DONE;
}

uint32_t backend::EndOverlayUpdate(bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  if (state.path == PresentPath::kSurface) {
    state.shownPixels = reinterpret_cast<const uint16_t*>(state.staging.data());
    state.shownPitch = state.setup.sourcePitch;
  } else {
    if (state.usingStaging) sdl::CopyStagingToTexture();
    sdl::Sdl().SDL_UnlockTexture(state.texture);
  }
  state.updating = false;
  state.locked = nullptr;
  state.hasFrame = true;
  sdl::RedrawOverlay();
  return HWVIDEO_DONE;
}

uint32_t backend::ShowOverlayFrame(const void* pixels, uint32_t pitch, bool allowed) {
  if (!allowed || state.path != PresentPath::kSurface) return HWVIDEO_ERROR;
  state.shownPixels = static_cast<const uint16_t*>(pixels);
  state.shownPitch = pitch;
  state.hasFrame = true;
  sdl::RedrawOverlay();
  state.shownPixels = nullptr;  // the program's memory, not to be read after this call
  return HWVIDEO_DONE;
}

void UseNearestScaling(bool nearest) {
  state.nearest = nearest;
}

void backend::CloseOverlay() {
  if (state.updating && state.texture != nullptr) sdl::Sdl().SDL_UnlockTexture(state.texture);
  sdl::DropSource();
  if (state.renderer != nullptr) sdl::Sdl().SDL_DestroyRenderer(state.renderer);
  x11::CloseServerScaling();
  sdl::CloseSurfacePath();
  state = sdl::OverlayState{};
}

}  // namespace zolt::platform
