/*
 * Translates the chosen options into the display library's settings and works out the size of a
 * frame that follows its window. ApplyDisplayOptions runs before the display opens, when no window
 * can be measured yet. ZoomInForce and FrameSizeForWindow measure afresh at each call, so the
 * frame loop can compare their results with the frame in use and notice a resize.
 */
#include "app/display_mode.h"

#include <algorithm>

#include "app/command_line.h"
#include "zolt.h"

namespace drizel {

namespace {

// A window of another program is drawn into only where the window system lets a program do
// that (on the desktop, X): elsewhere (Wayland) the run ends at once, saying so, instead of
// the rain going to a window of its own.
void RefuseForeignWindowWithoutX(const Options& chosen) {
  if (chosen.mode != WindowMode::kEmbedded && chosen.mode != WindowMode::kRoot) return;
  if (zolt::platform::ForeignWindowsReachable()) return;
  const std::string asked = chosen.mode == WindowMode::kRoot
                                ? "--root draws on the root window of an X screen"
                                : "--window-id (or XSCREENSAVER_WINDOW) draws into an X window";
  zolt::EndRun(zolt::kNoWindowExitCode,
               "drizel: " + asked +
                   " and needs an X display, but DISPLAY is not set; under Wayland the rain "
                   "runs in a window (--window) or full screen\n");
}

// The aspect option counts only without a zoom and outside a saver window; otherwise the frame is
// enlarged by a whole factor.
zolt::FrameFit FitFor(const Options& chosen) {
  if (chosen.zoom != 0 || chosen.mode == WindowMode::kEmbedded ||
      chosen.mode == WindowMode::kRoot) {
    return zolt::FrameFit::kWholeFactor;
  }
  return chosen.aspect == Aspect::kKeep ? zolt::FrameFit::kKeepAspect : zolt::FrameFit::kStretch;
}

}  // namespace

int32_t AutoZoomFor(int32_t height) {
  // Adding half the divisor, 270, rounds to the nearest: 1080 gives 1350 / 540 = 2, and 1350 gives
  // 1620 / 540 = 3. The sum is made in 64 bits so that no height can overflow it.
  const int64_t nearest = (int64_t{height} + kLinesPerAutoZoom / 2) / kLinesPerAutoZoom;
  return static_cast<int32_t>(std::clamp<int64_t>(nearest, kMinZoom, kMaxZoom));
}

FrameSize ZoomedFrameSize(int32_t areaWidth, int32_t areaHeight, int32_t zoom) {
  // A zoom of 0 or less counts as 1, which rules out a division by zero.
  const int32_t divisor = std::max(zoom, 1);
  return {std::max(areaWidth / divisor, kColumnSpacing), std::max(areaHeight / divisor, 1)};
}

void ApplyDisplayOptions(const Options& chosen) {
  RefuseForeignWindowWithoutX(chosen);
  zolt::fullScreenOverlay = chosen.mode == WindowMode::kFullScreen;
  zolt::windowAtFrameSize = chosen.mode == WindowMode::kWindow;
  switch (chosen.mode) {
    case WindowMode::kEmbedded:
      zolt::hostWindowId = chosen.windowId;
      break;
    case WindowMode::kRoot:
      zolt::hostWindowId = zolt::platform::RootWindowId();
      break;
    default:
      // Clears the host window, so an id set by an earlier call does not stay in force.
      zolt::hostWindowId = 0;
      break;
  }
  zolt::frameFit = FitFor(chosen);
  // An automatic zoom is known once the window is there (ZoomInForce).
  zolt::frameZoom = chosen.zoom > 0 ? chosen.zoom : 1;
}

bool InSaverWindow(const Options& chosen) {
  return chosen.mode == WindowMode::kEmbedded || chosen.mode == WindowMode::kRoot;
}

bool FrameFollowsWindow(const Options& chosen) {
  return chosen.zoom != 0 || InSaverWindow(chosen);
}

int32_t ZoomInForce(const Options& chosen) {
  if (chosen.zoom > 0) return chosen.zoom;
  const bool saver = InSaverWindow(chosen);
  if (chosen.zoom != kAutoZoom && !saver) return 1;
  // Outside a saver window the screen is measured, not the window, so resizing the window leaves
  // an automatic zoom unchanged.
  const int32_t height =
      saver ? zolt::ClientAreaSize().height : zolt::platform::QueryScreenSize().height;
  return AutoZoomFor(height);
}

FrameSize FrameSizeForWindow(int32_t zoom) {
  const zolt::platform::ScreenSize area = zolt::ClientAreaSize();
  return ZoomedFrameSize(area.width, area.height, zoom);
}

}  // namespace drizel
