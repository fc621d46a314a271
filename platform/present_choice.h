// How a back end shows its frames: through a texture that the renderer scales (the right way
// on a graphics card), or on the plain window surface with the frame scaler (far cheaper
// where the renderer would draw in software). The choice is automatic unless the
// environment names one: ZOLT_PRESENT=texture or surface, and ZOLT_SCALE=linear or nearest
// for the filter.
#pragma once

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
// The text in ASCII lower case, for comparing the names of settings and drivers.
std::string LowerCase(std::string text);

}  // namespace zolt::platform
