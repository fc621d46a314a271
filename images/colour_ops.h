// Whole-image colour operations: every pixel of an image, in row order, is moved toward
// another image's pixel, or has its channels shifted, raised or lowered with clamping; and
// the whole-image copy. Amounts and steps are per channel (red, green, blue) in each
// channel's own units (red and blue 0..31, green 0..63). An image of 0 bytes, or one whose
// memory could not be allocated, changes nothing. A target pixel is read when its turn
// comes, so a target sharing the image's memory gives what earlier pixels wrote there.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zolt {

// Moves each channel of every pixel toward the target's: red and blue by 1, green by 2,
// never past the target's value. The pixel count is the target's; image must have as many.
void StepImageToward(const Image& image, const Image& target);
// Moves each channel toward the target's by its step (0..64), never past the target's value.
void StepImageTowardBy(const Image& image, const Image& target, int8_t red, int8_t green,
                       int8_t blue);
// Adds the amounts (-128..64) to the channels, each clamped to 0..its maximum.
void ShiftImageColours(const Image& image, int8_t red, int8_t green, int8_t blue);
// As ShiftImageColours; pixels equal to the key colour are left alone.
void ShiftImageColoursKey(const Image& image, int8_t red, int8_t green, int8_t blue, uint16_t key);
// Adds the amounts (0..64) to the channels, each capped at its maximum.
void RaiseImageColours(const Image& image, int8_t red, int8_t green, int8_t blue);
// As RaiseImageColours; pixels equal to the key colour are left alone.
void RaiseImageColoursKey(const Image& image, int8_t red, int8_t green, int8_t blue, uint16_t key);
// Adds the amounts, which are 0 or negative (-128..0), to the channels, none below 0.
void LowerImageColours(const Image& image, int8_t red, int8_t green, int8_t blue);
// Subtracts the amounts, which are 0 or positive (0..127), from the channels, none below 0;
// pixels equal to the key colour are left alone.
void LowerImageColoursKey(const Image& image, int8_t red, int8_t green, int8_t blue, uint16_t key);
// Copies the source's byteSize bytes into the destination's pixel memory, which must hold as
// many; the destination's bytes beyond them are not touched. Where the two share memory, the
// destination receives the source's bytes as they were before the copy.
void CopyImage(const Image& source, const Image& destination);

}  // namespace zolt
