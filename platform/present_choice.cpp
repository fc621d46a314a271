/*
 * Decides how frames reach the screen from environment values, the display's offer, the renderer's
 * name and measured frame times. Setting words are compared in lower case, and an unknown word
 * counts as no value. GuessRenderer can settle on the surface before a renderer exists; otherwise
 * RendererDrawsInSoftware judges the one that was made. ScalingTrial needs one Record for each
 * frame shown the way Next names, until Chosen gives a result.
 */
#include "platform/present_choice.h"

#include <algorithm>
#include <cctype>
#include <iterator>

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
  // A match anywhere in the string is enough; the listed names must be lower case, as `name` is.
  return std::any_of(
      std::begin(kSoftwareRasterisers), std::end(kSoftwareRasterisers),
      [&name](const char* rasteriser) { return name.find(rasteriser) != name.npos; });
}

RendererGuess GuessRenderer(const DisplayOffer& offer) {
  const bool noCard = !offer.graphicsDevice || offer.softwareGlForced ||
                      !offer.acceleratedRenderer || offer.softwareRendererAsked;
  // An X server without GLX has no GL for SDL's renderers at all; one without direct
  // rendering leaves GL to Mesa's software rasterisers in this process.
  const bool noCardThroughX = offer.x11 && (!offer.glx || !offer.directRendering);
  // glx and directRendering count only under X11; elsewhere a false there rules nothing out.
  return noCard || noCardThroughX ? RendererGuess::kSurface : RendererGuess::kAskRenderer;
}

ScalingWay ScalingTrial::Next() const {
  // Index 0 is the server's count, so the order of ScalingWay matters. After the trial this still
  // answers kProgram, so Chosen has to be asked first.
  return shown_[0] < kUntimedFrames + kTimedFrames ? ScalingWay::kServer : ScalingWay::kProgram;
}

void ScalingTrial::Record(ScalingWay way, int64_t nanoseconds) {
  const auto index = static_cast<std::size_t>(way);
  // With 2 untimed frames, the third frame gives 0 and the eighth gives 5; frames outside that
  // range are counted but not stored.
  const int timed = shown_[index] - kUntimedFrames;
  if (timed >= 0 && timed < kTimedFrames) times_[index][timed] = nanoseconds;
  ++shown_[index];
}

std::optional<ScalingWay> ScalingTrial::Chosen() const {
  constexpr int kFrames = kUntimedFrames + kTimedFrames;
  if (shown_[0] < kFrames || shown_[1] < kFrames) return std::nullopt;
  const auto median = [](const int64_t(&times)[kTimedFrames]) {
    int64_t sorted[kTimedFrames];
    std::copy(std::begin(times), std::end(times), sorted);
    // Index 3 of 6 is the upper middle value: 1, 3, 4, 5, 7, 9 gives 5. Sorting a copy leaves
    // times_ in frame order.
    std::nth_element(sorted, sorted + kTimedFrames / 2, sorted + kTimedFrames);
    return sorted[kTimedFrames / 2];
  };
  return median(times_[1]) < median(times_[0]) ? ScalingWay::kProgram : ScalingWay::kServer;
}

bool EnvironmentSaysYes(const char* value) {
  if (value == nullptr) return false;
  const std::string word = LowerCase(value);
  return word == "1" || word == "true" || word == "y" || word == "yes";
}

}  // namespace zolt::platform
