#include "platform/present_choice.h"

#include <algorithm>
#include <cctype>

namespace zolt::platform {

namespace {

// Names of GL renderers that run on the processor.
constexpr const char* kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast"};

}  // namespace

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<PresentPath> RequestedPresentPath(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string word = LowerCase(value);
  if (word == "texture") return PresentPath::kTexture;
  if (word == "surface") return PresentPath::kSurface;
  return std::nullopt;
}

ScaleFilter RequestedScaleFilter(const char* value) {
  return value != nullptr && LowerCase(value) == "nearest" ? ScaleFilter::kNearest
                                                           : ScaleFilter::kLinear;
}

bool RendererDrawsInSoftware(bool softwareRenderer, const std::string& glRenderer) {
  if (softwareRenderer) return true;
  const std::string name = LowerCase(glRenderer);
  return std::any_of(
      std::begin(kSoftwareRasterisers), std::end(kSoftwareRasterisers),
      [&name](const char* rasteriser) { return name.find(rasteriser) != name.npos; });
}

}  // namespace zolt::platform
