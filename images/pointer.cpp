/*
 * Keeps one shared pointer picture and its position; InitPointer must run before DrawPointer,
 * which otherwise finds the sprite switched off.
 */
#include "images/pointer.h"

#include "images/sprite_blits.h"
#include "images/sprite_file.h"

namespace zolt {

namespace {

const std::string kPointerFileName = "Arrow.spr";
constexpr uint16_t kPointerKey = 0;  // black pixels of the picture are not drawn

}  // namespace

Image PointerSprite;
bool pointerUseSprite = false;
uint16_t pointerX = 0;
uint16_t pointerY = 0;

void InitPointer(bool useSprite) {
  pointerUseSprite = useSprite;
  pointerVisible = true;
  if (useSprite) LoadSprite(kPointerFileName, "", PointerSprite);
}

void FreePointer() {
  if (pointerUseSprite) FreeImage(PointerSprite);
}

void DrawPointer(const Image& frame) {
  if (!pointerVisible || !pointerUseSprite) return;
  // The unsigned position is never negative, so clipping can only cut at the right and bottom
  // edges.
  PutSpriteKeyClip(frame, PointerSprite, pointerX, pointerY, kPointerKey);
}

}  // namespace zolt
