// The pointer sprite: a picture loaded from "Arrow.spr" that can be drawn into a frame with
// black as its transparent colour. Whether the pointer is shown lives in the core, since the
// dialogs raise it.
#pragma once

#include <cstdint>

#include "core/image.h"
#include "core/pointer_state.h"

namespace zolt {

// The pointer picture; empty until InitPointer loads it.
extern Image PointerSprite;
// The pointer is drawn from PointerSprite; set by InitPointer.
extern bool pointerUseSprite;
// Where the picture's top-left pixel, the hot spot, is drawn, in frame coordinates.
extern uint16_t pointerX;
extern uint16_t pointerY;

// Chooses whether the pointer is drawn from the sprite and makes it visible; with useSprite
// set, loads "Arrow.spr" from disk into PointerSprite.
void InitPointer(bool useSprite);
// Releases PointerSprite when the pointer uses the sprite.
void FreePointer();
// Draws PointerSprite into the frame at (pointerX, pointerY), clipped, skipping black pixels,
// when the pointer is visible and uses the sprite; otherwise does nothing.
void DrawPointer(const Image& frame);

}  // namespace zolt
