#include "platform/sdl/sdl_surface.h"
#include "platform/sdl/sdl_library.h"

namespace zolt::platform::sdl {

namespace {

struct SurfaceState {
  bool open = false;
  ScaleFilter filter = ScaleFilter::kLinear;
  FrameScale scale;
  bool planned = false;
  // What the surface holds since the last frame drawn into it: a surface that SDL has not
  // made anew (same object, same size) still holds that picture and can simply be shown again.
  const SDL_Surface* drawnSurface = nullptr;
  int drawnWidth = 0;
  int drawnHeight = 0;
  SDL_Rect drawnDestination = {0, 0, 0, 0};
};

SurfaceState state;

// The scaler's description of the surface's pixels; false for formats it does not write.
bool LayoutOf(const SDL_PixelFormat& format, PixelLayout& layout) {
  layout.bytesPerPixel = format.BytesPerPixel;
  layout.redShift = format.Rshift;
  layout.greenShift = format.Gshift;
  layout.blueShift = format.Bshift;
  layout.fill = format.Amask;
  const bool fullBytes = format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
  const bool bits565 = format.Rloss == 3 && format.Gloss == 2 && format.Bloss == 3;
  if (format.BytesPerPixel == 2 && !bits565) return false;
  if (format.BytesPerPixel == 4 && !fullBytes) return false;
  return IsScalableLayout(layout);
}

bool SameLayout(const PixelLayout& a, const PixelLayout& b) {
  return a.bytesPerPixel == b.bytesPerPixel && a.redShift == b.redShift &&
         a.greenShift == b.greenShift && a.blueShift == b.blueShift && a.fill == b.fill;
}

// The scale for this frame and destination, planned again only when one of them changed.
bool ScaleFor(int width, int height, const SDL_Rect& target, const PixelLayout& layout) {
  const FrameScale& s = state.scale;
  if (state.planned && s.sourceWidth == width && s.sourceHeight == height && s.width == target.w &&
      s.height == target.h && SameLayout(s.layout, layout)) {
    return true;
  }
  state.planned =
      PlanFrameScale(state.scale, width, height, target.w, target.h, layout, state.filter);
  return state.planned;
}

// Paints the parts of the surface outside the target (the bars beside or above a frame that
// keeps its shape), so that the frame's own pixels are written once.
void FillAround(SDL_Surface* surface, const SDL_Rect& target, Uint32 fill) {
  const int right = target.x + target.w;
  const int bottom = target.y + target.h;
  const SDL_Rect bars[] = {
      {0, 0, surface->w, target.y},                     // above
      {0, bottom, surface->w, surface->h - bottom},     // below
      {0, target.y, target.x, target.h},                // left
      {right, target.y, surface->w - right, target.h},  // right
  };
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) sdl::Sdl().SDL_FillRect(surface, &bar, fill);
  }
}

}  // namespace

bool OpenSurfacePath(SDL_Window* window) {
  SDL_Surface* surface = sdl::Sdl().SDL_GetWindowSurface(window);
  PixelLayout layout;
  if (surface == nullptr || !LayoutOf(*surface->format, layout)) return false;
  state = SurfaceState{};
  state.open = true;
  return true;
}

void CloseSurfacePath() {
  state = SurfaceState{};
}

void SetSurfaceFilter(ScaleFilter filter) {
  if (state.filter == filter) return;
  state.filter = filter;
  state.planned = false;
}

bool SurfaceSize(SDL_Window* window, int& width, int& height) {
  SDL_Surface* surface = state.open ? sdl::Sdl().SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

void ShowOnSurface(SDL_Window* window, const uint16_t* pixels, int width, int height,
                   std::ptrdiff_t pitch, const SDL_Rect& destination, uint32_t background) {
  if (!state.open) return;
  // The surface is made anew after a size change; asking for it each time follows that.
  SDL_Surface* surface = sdl::Sdl().SDL_GetWindowSurface(window);
  PixelLayout layout;
  if (surface == nullptr || !LayoutOf(*surface->format, layout)) return;
  const SDL_Rect whole = {0, 0, surface->w, surface->h};
  SDL_Rect target;
  const bool visible = sdl::Sdl().SDL_IntersectRect(&destination, &whole, &target) == SDL_TRUE;
  const bool drawsFrame = visible && pixels != nullptr && ScaleFor(width, height, target, layout);
  const Uint32 fill = sdl::Sdl().SDL_MapRGB(surface->format, (background >> 16) & 0xFF,
                                            (background >> 8) & 0xFF, background & 0xFF);
  if (!drawsFrame) {
    sdl::Sdl().SDL_FillRect(surface, nullptr, fill);
    state.drawnSurface = nullptr;
  } else {
    FillAround(surface, target, fill);
    if (SDL_MUSTLOCK(surface)) sdl::Sdl().SDL_LockSurface(surface);
    auto* first = static_cast<uint8_t*>(surface->pixels) + target.y * surface->pitch +
                  target.x * layout.bytesPerPixel;
    ScaleFrame(state.scale, pixels, pitch, first, surface->pitch);
    if (SDL_MUSTLOCK(surface)) sdl::Sdl().SDL_UnlockSurface(surface);
    state.drawnSurface = surface;
    state.drawnWidth = surface->w;
    state.drawnHeight = surface->h;
    state.drawnDestination = destination;
  }
  sdl::Sdl().SDL_UpdateWindowSurface(window);
}

bool ShowSurfaceAgain(SDL_Window* window, const SDL_Rect& destination) {
  if (!state.open || state.drawnSurface == nullptr) return false;
  SDL_Surface* surface = sdl::Sdl().SDL_GetWindowSurface(window);
  const SDL_Rect& d = state.drawnDestination;
  const bool same = surface == state.drawnSurface && surface->w == state.drawnWidth &&
                    surface->h == state.drawnHeight && destination.x == d.x &&
                    destination.y == d.y && destination.w == d.w && destination.h == d.h;
  if (!same) return false;
  sdl::Sdl().SDL_UpdateWindowSurface(window);
  return true;
}

void ForgetSurfaceFrame() {
  state.drawnSurface = nullptr;
}

}  // namespace zolt::platform::sdl
