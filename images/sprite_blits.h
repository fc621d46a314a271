// The sprite blits: a sprite written into a larger image (Put) or read back out of it (Get),
// by one of the pixel rules Copy, Key, Tint, Half, Dim and Add, unclipped (the caller keeps
// the sprite wholly inside the larger image) or clipped to the larger image.
//
// Every member takes the larger image, the sprite, the sprite's top-left position (x, y) in
// the larger image, then the factors (red, green, blue) where the rule has them, then the key
// colour where there is one. A read pixel equal to the key colour leaves the pixel under it
// as it was. Factors are in each channel's own units and lie in -64..127. A sprite of width
// or height 0 draws nothing. Neither image record changes, only the written pixel memory.
// Where the pixels read and the pixels written share memory (a sprite record over part of
// the larger image), every pixel is read as it was before the blit, so the result is that of
// the same blit between separate copies, on every code path.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zolt {

// Copies the sprite into the target at (x, y); unclipped.
void PutSprite(const Image& target, const Image& sprite, int32_t x, int32_t y);
// Copies the sprite into the target at (x, y), clipped to the target.
void PutSpriteClip(const Image& target, const Image& sprite, int32_t x, int32_t y);
// Copies the area of the source at (x, y) of the sprite's size into the sprite; unclipped.
void GetSprite(const Image& source, const Image& sprite, int32_t x, int32_t y);
// As GetSprite, for the part of the area that lies inside the source; the sprite's other
// pixels keep their values.
void GetSpriteClip(const Image& source, const Image& sprite, int32_t x, int32_t y);

// Copies every sprite pixel that differs from the key colour into the target; unclipped.
void PutSpriteKey(const Image& target, const Image& sprite, int32_t x, int32_t y, uint16_t key);
// As PutSpriteKey, clipped to the target.
void PutSpriteKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y, uint16_t key);
// Copies every pixel of the source's area that differs from the key into the sprite.
void GetSpriteKey(const Image& source, const Image& sprite, int32_t x, int32_t y, uint16_t key);
// As GetSpriteKey, for the part of the area that lies inside the source.
void GetSpriteKeyClip(const Image& source, const Image& sprite, int32_t x, int32_t y, uint16_t key);

// Adds each sprite channel, lowered by its factor (not below 0), to the target's channel,
// capped at the channel's maximum: a positive factor darkens the sprite, a negative one
// brightens it.
void PutSpriteTint(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                   int8_t fg, int8_t fb);
void PutSpriteTintClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                       int8_t fg, int8_t fb);
void PutSpriteTintKey(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                      int8_t fg, int8_t fb, uint16_t key);
// The rain's blit: the tinted add, skipping key pixels, clipped to the target.
void PutSpriteTintKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                          int8_t fg, int8_t fb, uint16_t key);

// Replaces each target channel with the mean of it and the sprite's, rounded down.
void PutSpriteHalf(const Image& target, const Image& sprite, int32_t x, int32_t y);
void PutSpriteHalfClip(const Image& target, const Image& sprite, int32_t x, int32_t y);
void PutSpriteHalfKey(const Image& target, const Image& sprite, int32_t x, int32_t y, uint16_t key);
void PutSpriteHalfKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y,
                          uint16_t key);

// Lowers each target channel by its factor (not below 0), then adds the sprite's channel,
// capped at the channel's maximum.
void PutSpriteDim(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                  int8_t fg, int8_t fb);
void PutSpriteDimClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                      int8_t fg, int8_t fb);
void PutSpriteDimKey(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                     int8_t fg, int8_t fb, uint16_t key);
void PutSpriteDimKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                         int8_t fg, int8_t fb, uint16_t key);

// Adds each sprite channel to the target's, capped at the channel's maximum.
void PutSpriteAdd(const Image& target, const Image& sprite, int32_t x, int32_t y);
void PutSpriteAddClip(const Image& target, const Image& sprite, int32_t x, int32_t y);
void PutSpriteAddKey(const Image& target, const Image& sprite, int32_t x, int32_t y, uint16_t key);
void PutSpriteAddKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y,
                         uint16_t key);

}  // namespace zolt
