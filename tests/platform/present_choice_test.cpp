/*
 * Checks the choices that decide how a frame reaches the window: by texture or surface, scaled by
 * the server or the program, and with which filter. Most tests walk a table of cases through a
 * function whose answer depends on its arguments alone, so no display is needed. The scaling trial
 * keeps state instead: each frame asks Next for a way, hands that way's time to Record, and the
 * loop goes on until Chosen holds a value. The times are made up, which keeps the outcome the same
 * on every machine.
 */
#include "platform/present_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zolt::platform {
namespace {

// The name has to be matched with care: llvmpipe and the radeonsi card both carry "LLVM 15.0.6",
// yet only the first draws in software. The flag decides by itself when the name is empty.
TEST(RendererDrawsInSoftware, ChoosesTheSurfaceWhereTheRendererDrawsInSoftware) {
  struct Case {
    bool softwareRenderer;
    const char* glRenderer;
    PresentPath expected;
  };
  const Case cases[] = {
      {false, "llvmpipe (LLVM 15.0.6, 256 bits)", PresentPath::kSurface},
      {false, "softpipe", PresentPath::kSurface},
      {false, "Software Rasterizer (SWRast)", PresentPath::kSurface},
      {true, "", PresentPath::kSurface},  // SDL's own software renderer
      {false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresentPath::kTexture},
      {false, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", PresentPath::kTexture},
      {false, "", PresentPath::kTexture},  // a renderer that is not GL and not software
  };
  for (const Case& c : cases) {
    const PresentPath chosen = RendererDrawsInSoftware(c.softwareRenderer, c.glRenderer)
                                   ? PresentPath::kSurface
                                   : PresentPath::kTexture;
    EXPECT_EQ(chosen, c.expected) << c.glRenderer;
  }
}

// The displays that a machine may offer, each with the guess it gets: only where a graphics
// card may draw the GL is the renderer made at all.
TEST(GuessRenderer, TakesTheSurfaceWithoutARendererWhereNoCardCanDraw) {
  DisplayOffer card;  // X11 on a card with direct rendering
  // The two software flags keep their defaults here; the cases below set each of them to true in
  // turn.
  card.graphicsDevice = card.acceleratedRenderer = card.x11 = card.glx = card.directRendering =
      true;
  DisplayOffer wayland = card;  // not X11: what the server offers is not asked
  wayland.x11 = wayland.glx = wayland.directRendering = false;
  // The offer is taken by value, so card and wayland stay as they are and each case differs from
  // its base in exactly one field. One field is therefore enough to turn kAskRenderer into
  // kSurface.
  const auto with = [](DisplayOffer offer, bool DisplayOffer::*field, bool value) {
    offer.*field = value;
    return offer;
  };
  struct Case {
    const char* display;
    DisplayOffer offer;
    RendererGuess expected;
  };
  const Case cases[] = {
      {"X server on a card", card, RendererGuess::kAskRenderer},
      {"Wayland on a card", wayland, RendererGuess::kAskRenderer},
      {"Xvfb on a machine without a card", with(card, &DisplayOffer::graphicsDevice, false),
       RendererGuess::kSurface},
      {"Wayland without a card", with(wayland, &DisplayOffer::graphicsDevice, false),
       RendererGuess::kSurface},
      {"Xvfb on a machine with a card: no direct rendering",
       with(card, &DisplayOffer::directRendering, false), RendererGuess::kSurface},
      {"X server without GLX", with(card, &DisplayOffer::glx, false), RendererGuess::kSurface},
      {"LIBGL_ALWAYS_SOFTWARE=1", with(card, &DisplayOffer::softwareGlForced, true),
       RendererGuess::kSurface},
      {"SDL built with its software renderer only",
       with(card, &DisplayOffer::acceleratedRenderer, false), RendererGuess::kSurface},
      {"SDL_RENDER_DRIVER=software", with(card, &DisplayOffer::softwareRendererAsked, true),
       RendererGuess::kSurface},
      {"nothing known", DisplayOffer{}, RendererGuess::kSurface},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessRenderer(c.offer), c.expected) << c.display;
}

// Case does not matter, and a number other than 1 is not a yes. Null is what getenv gives for a
// variable that is not set.
TEST(EnvironmentSaysYes, ReadsTheWordsMesaTakesForYes) {
  for (const char* yes : {"1", "true", "TRUE", "y", "Yes"}) EXPECT_TRUE(EnvironmentSaysYes(yes));
  for (const char* no : {"0", "false", "no", "", "2"}) EXPECT_FALSE(EnvironmentSaysYes(no));
  EXPECT_FALSE(EnvironmentSaysYes(nullptr));
}

// An empty optional means that no path was named, so an unknown word counts the same as an unset
// variable.
TEST(RequestedPresentPath, NamesOnlyTextureOrSurface) {
  EXPECT_EQ(RequestedPresentPath("texture"), PresentPath::kTexture);
  EXPECT_EQ(RequestedPresentPath("SURFACE"), PresentPath::kSurface);
  EXPECT_EQ(RequestedPresentPath(nullptr), std::nullopt);
  EXPECT_EQ(RequestedPresentPath(""), std::nullopt);
  EXPECT_EQ(RequestedPresentPath("gpu"), std::nullopt);
}

// Unlike the path, the filter always has a value: an unknown word falls back to linear.
TEST(RequestedScaleFilter, IsLinearUnlessNearestIsAskedFor) {
  EXPECT_EQ(RequestedScaleFilter("nearest"), ScaleFilter::kNearest);
  EXPECT_EQ(RequestedScaleFilter("linear"), ScaleFilter::kLinear);
  EXPECT_EQ(RequestedScaleFilter(nullptr), ScaleFilter::kLinear);
  EXPECT_EQ(RequestedScaleFilter("bicubic"), ScaleFilter::kLinear);
}

// Runs a trial to its end, each way's frames taking the times given (cycled); the first
// frames of each way take far longer, as the first frames that make their pictures do.
std::optional<ScalingWay> RunTrial(std::vector<int64_t> server, std::vector<int64_t> program) {
  ScalingTrial trial;
  // Frames shown so far of each way, indexed by the enum's value, so the ways must be numbered 0
  // and 1.
  int shown[2] = {0, 0};
  // The limit ends a trial that never decides; the empty result then fails the caller's
  // comparison.
  for (int frame = 0; frame < 100 && !trial.Chosen(); ++frame) {
    const ScalingWay way = trial.Next();
    const auto index = static_cast<std::size_t>(way);
    const std::vector<int64_t>& times = way == ScalingWay::kServer ? server : program;
    const int n = shown[index]++;
    // The untimed frames advance n too, so the cycle need not start at the first entry. Neither
    // list may be empty, as the remainder would divide by zero.
    trial.Record(way, n < ScalingTrial::kUntimedFrames ? 1000000000 : times[n % times.size()]);
  }
  return trial.Chosen();
}

TEST(ScalingTrial, KeepsTheWayWhoseMedianFrameIsCheaper) {
  struct Case {
    const char* name;
    std::vector<int64_t> server;
    std::vector<int64_t> program;
    ScalingWay expected;
  };
  // The outlier cases tell a median from a mean: 100 five times and 9000 once average about 1583,
  // far above 150, but their median is 100, so the server still wins.
  const Case cases[] = {
      {"server cheaper", {100}, {200}, ScalingWay::kServer},
      {"program cheaper", {300}, {200}, ScalingWay::kProgram},
      {"a tie goes to the server", {200}, {200}, ScalingWay::kServer},
      // One slow frame (another process had the processor) does not decide.
      {"an outlier is outvoted", {100, 100, 100, 100, 100, 9000}, {150}, ScalingWay::kServer},
      {"outliers on the other side", {150}, {100, 9000, 100, 100, 9000, 100}, ScalingWay::kProgram},
  };
  for (const Case& c : cases) EXPECT_EQ(RunTrial(c.server, c.program), c.expected) << c.name;
}

TEST(ScalingTrial, ShowsTheServersFramesThenTheProgramsAndDecidesAtTheEnd) {
  ScalingTrial trial;
  // The frames that one way gets; the whole trial takes twice as many, which must stay within
  // RunTrial's limit of 100.
  const int frames = ScalingTrial::kUntimedFrames + ScalingTrial::kTimedFrames;
  for (int frame = 0; frame < 2 * frames; ++frame) {
    // Asked before each frame, the last included, so only the final Record may bring the decision.
    EXPECT_FALSE(trial.Chosen().has_value()) << frame;
    const ScalingWay way = trial.Next();
    EXPECT_EQ(way, frame < frames ? ScalingWay::kServer : ScalingWay::kProgram) << frame;
    trial.Record(way, 100);
  }
  EXPECT_TRUE(trial.Chosen().has_value());
}

}  // namespace
}  // namespace zolt::platform
