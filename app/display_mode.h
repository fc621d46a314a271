// How the options choose where and how the rain is shown: the display's settings, the frame
// size that follows the window with a zoom, and the laying out again after a resize.
#pragma once

#include <cstdint>

#include "app/options.h"

namespace drizel {

struct FrameSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const FrameSize&) const = default;
};

// The frame for an area of width x height at `zoom`: each side divided by the zoom, rounded
// down, but never narrower than one column nor lower than one row of pixels.
FrameSize ZoomedFrameSize(int32_t areaWidth, int32_t areaHeight, int32_t zoom);

// The N of --zoom auto for a screen or window `height` pixels high: the whole number nearest
// to height / kLinesPerAutoZoom (halves up), from kMinZoom to kMaxZoom.
constexpr int32_t kLinesPerAutoZoom = 540;
int32_t AutoZoomFor(int32_t height);

// Sets the display's settings (full screen or a window, a window of another program, how the
// frame fills it) for `chosen`. Before OpenDisplay.
void ApplyDisplayOptions(const Options& chosen);
// True when the rain is drawn into a window of another program or the root window.
bool InSaverWindow(const Options& chosen);
// True when the frame's size follows the window's: with a zoom, or in a saver window.
bool FrameFollowsWindow(const Options& chosen);
// The zoom in force now: the one asked for; for --zoom auto, and in a saver window without a
// zoom, AutoZoomFor the height of the window drawn in (a saver window's) or of the screen.
int32_t ZoomInForce(const Options& chosen);
// The frame size that fits the window now at `zoom`.
FrameSize FrameSizeForWindow(int32_t zoom);

}  // namespace drizel
