// What changed between two frames of the same size (RGB565), as a few rectangles: the parts
// of a frame that a presentation sends again when the frame before it is still on the screen.
// The frame is looked at in bands of kDamageBandRows rows; in each band the columns changed in
// any of its rows make spans, spans less than kDamageGap columns apart are one span, and each
// span over the band's changed rows is one rectangle. A rectangle right below one of the same
// columns in the band above grows that one instead, so that a changed column of the picture
// is one tall rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/frame_rect.h"

namespace zolt::platform {

constexpr int32_t kDamageBandRows = 16;
constexpr int32_t kDamageGap = 16;

// The last frame shown, kept to compare the next one with: a copy of its own, or where the
// frame is held elsewhere in a form that gives back its pixels (a picture converted from it),
// `heldElsewhere`, which gives row y of it as RGB565 pixels; nothing is copied then.
struct KeptFrame {
  std::vector<uint16_t> pixels;  // rows packed
  int32_t width = 0;
  int32_t height = 0;
  bool valid = false;  // holds a whole frame of that size
  std::function<const uint16_t*(int32_t)> heldElsewhere;
  std::vector<uint16_t> columnChanges;  // working memory: a band's changed bits per column
};

// A presentation's view of what changed: the frame kept, and how long frames go whole without
// a look. Rectangles are sent where they cost less than two thirds of the whole frame, each
// counted as its pixels and kRectanglePixels more (scaling a rectangle alone costs about that
// much beside the whole frame's scale, bench/frame_damage_bench.cpp). Where they cost more
// (the rain's runs move every glyph down at every step; the grid and the trails change half
// of the frame and more, in many pieces), comparing the next frames would cost more than it
// saves: they are sent whole, without comparing, for kWholeFramesAfterBusy frames.
constexpr int64_t kRectanglePixels = 640;
constexpr int32_t kWholeFramesAfterBusy = 24;
struct FrameDamage {
  KeptFrame kept;
  std::vector<FrameRect> changed;
  int32_t wholeFramesLeft = 0;
};

// The rectangles of the frame (width x height, rows pitch bytes apart) to send: what changed
// since the frame kept where `stillShown` (the window still shows that frame as it was sent);
// the whole frame where it is not, where nothing of that size is kept, where the rectangles
// would cost more, or while frames go whole. Keeps the frame for the next comparison (and to show
// it again).
const std::vector<FrameRect>& FrameChanges(FrameDamage& damage, const uint16_t* pixels,
                                           int32_t width, int32_t height, std::ptrdiff_t pitch,
                                           bool stillShown);
// Whether the changes are the whole frame.
bool IsWholeFrame(const std::vector<FrameRect>& changed, int32_t width, int32_t height);

// The rectangles of `pixels` (width x height, rows pitch bytes apart) that differ from the
// kept frame, in order of their top rows; empty when nothing changed. The kept frame must be
// valid and of that size.
void FindChangedRects(KeptFrame& kept, const uint16_t* pixels, std::ptrdiff_t pitch,
                      std::vector<FrameRect>& changed);

// Keeps the frame whole (and makes the kept frame valid at its size).
void KeepWholeFrame(KeptFrame& kept, const uint16_t* pixels, int32_t width, int32_t height,
                    std::ptrdiff_t pitch);
// Copies the rectangles of the frame into the kept frame, which then holds the frame whole
// where it held the one before it.
void KeepChangedRects(KeptFrame& kept, const uint16_t* pixels, std::ptrdiff_t pitch,
                      const std::vector<FrameRect>& changed);

}  // namespace zolt::platform
