// asset-preview: draws the glyph sheet, both font faces and the pointer with the library into
// one picture and writes it as a PNG, so that people can judge the assets at a glance.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/image.h"

namespace zolt::preview {

constexpr int32_t kCanvasWidth = 960;
constexpr int32_t kCanvasHeight = 1000;

// Draws the whole preview into canvas (kCanvasWidth x kCanvasHeight): the sheet at twice and
// at its own size, a patch of rain drawn with the rain's tinted blit, the pointer, and every
// glyph of both faces of the font table at scale 1 and 2 with sample lines.
void DrawAssetPreview(const Image& canvas, const Image& sheet, const Image& pointer);

// The command: asset-preview [ASSETDIR [PNGFILE]]. Loads letters4.pcx, Fonts.fnt and
// Arrow.spr from ASSETDIR with the library's loaders and writes the PNG. Returns the exit
// code: 0, 1 when the PNG cannot be written, 2 for a usage fault. A missing asset ends the
// run inside the loader, as it does for every program (exit code 103, logged).
int RunAssetPreview(const std::vector<std::string>& arguments, const std::string& defaultAssetDir,
                    const std::string& defaultPngFile, std::ostream& output, std::ostream& errors);

}  // namespace zolt::preview
