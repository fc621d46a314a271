// Sprite files: an image's RGB565 pixels as they lie in memory, row by row from the top,
// followed by a 4-byte trailer holding the width and then the height, 16 bits each, low byte
// first.
#pragma once

#include <string>

#include "core/image.h"

namespace zolt {

// Loads the sprite from disk (bigfileName empty) or from the named Bigfile into image, whose
// previous contents are overwritten. The image owns the loaded block. Pixels that the file
// is too short to hold are black; a trailer whose picture would not fit 32-bit sizes is
// logged and gives a 0 x 0 image.
void LoadSprite(const std::string& fileName, const std::string& bigfileName, Image& image);
// Writes the image to the file on disk, after asking before an existing file is replaced;
// when the answer is No nothing is written. A file that cannot be created is logged and ends
// the run with 103; a write that cannot be completed ends it with 101.
void SaveSprite(const std::string& fileName, const Image& image);

}  // namespace zolt
