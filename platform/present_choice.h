// How a back end shows its frames: through a texture that the renderer scales (the right way
// on a graphics card), or on the plain window surface with the frame scaler (far cheaper
// where the renderer would draw in software). The choice is automatic unless the
// environment names one: ZOLT_PRESENT=texture or surface, and ZOLT_SCALE=linear or nearest
// for the filter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/frame_scaler.h"

namespace zolt::platform {

enum class PresentPath : uint8_t { kTexture, kSurface };

// The path that ZOLT_PRESENT's value asks for; none (automatic) when unset or any other word.
std::optional<PresentPath> RequestedPresentPath(const char* value);
// The filter that ZOLT_SCALE's value asks for: nearest for "nearest", linear otherwise.
ScaleFilter RequestedScaleFilter(const char* value);
// True when a renderer draws in software: SDL's own software renderer, or a GL renderer whose
// GL_RENDERER string names one of Mesa's software rasterisers. The automatic choice takes
// the surface for such a renderer, else the texture.
bool RendererDrawsInSoftware(bool softwareRenderer, const std::string& glRenderer);

// What the display offers, learnt without making a renderer (which would load a GL driver
// and cost tens of megabytes and a good part of the start-up only to say "software").
struct DisplayOffer {
  bool graphicsDevice = false;         // a graphics card's device node that we may open
  bool softwareGlForced = false;       // LIBGL_ALWAYS_SOFTWARE asks for GL in software
  bool acceleratedRenderer = false;    // SDL has a renderer that is not its software one
  bool softwareRendererAsked = false;  // SDL_RENDER_DRIVER names "software"
  bool x11 = false;                    // the window is an X11 window; then:
  bool glx = false;                    // the X server offers GLX
  bool directRendering = false;        // ...and direct rendering on a card (DRI3, DRI2, NV-GLX)
};
enum class RendererGuess : uint8_t {
  kSurface,     // any renderer would draw in software: the window surface, without asking
  kAskRenderer  // a graphics card may be there: make the renderer and read its name
};
// Who scales the frames of a window that both the X server and the program can scale into.
enum class ScalingWay : uint8_t { kServer, kProgram };
// Shows frames one way, then the other, for a short while and keeps the way whose frames
// took less time (each timed with the server's share, up to the server having done it): the
// first frames of each way are left out (they make their pictures), then the medians of the
// next ones decide; a tie goes to the server. One way after the other, the pictures of the
// two are never held at once.
class ScalingTrial {
 public:
  static constexpr int kUntimedFrames = 2;  // of each way
  static constexpr int kTimedFrames = 6;    // of each way
  // The way of the next frame while no way is chosen: the server's frames first.
  ScalingWay Next() const;
  // The time that the frame shown that way took.
  void Record(ScalingWay way, int64_t nanoseconds);
  // The way chosen, once every frame of the trial was timed.
  std::optional<ScalingWay> Chosen() const;

 private:
  int shown_[2] = {0, 0};
  int64_t times_[2][kTimedFrames] = {};
};

// The surface wherever the offer rules out GL on a graphics card; else the renderer decides.
RendererGuess GuessRenderer(const DisplayOffer& offer);
// True when an environment value says yes as Mesa reads it: 1, true, y or yes in any case.
bool EnvironmentSaysYes(const char* value);
// The text in ASCII lower case, for comparing the names of settings and drivers.
std::string LowerCase(std::string text);

}  // namespace zolt::platform
