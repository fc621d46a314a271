// A glyph set of the user's own: a 24-bit PCX sheet of 10 x 10 cells, or a text source of
// glyphs drawn with '#' and '.' that is turned into such a sheet at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"
#include "images/glyph_source.h"

namespace drizel {

// The largest text source read; a full set of 100 glyphs takes about 10 KB.
constexpr std::size_t kLargestGlyphSource = 1 << 20;
// The smallest sheet whose glyphs are at least one pixel each way.
constexpr int32_t kSmallestSheetSide = 30;

// The glyph for every number of a sheet (0 to 99): its own where `given` has it, else the
// ones given, in turn.
std::vector<zolt::GlyphBitmap> GlyphsOfEveryNumber(const std::vector<zolt::GlyphBitmap>& given);
// True when the file is to be read as a PCX sheet: its name ends in .pcx, or `start`, the
// file's first bytes, begin with a PCX header.
bool IsPcxSheet(const std::string& fileName, const std::string& start);

// The sheet's pixels (kSheetWidth x kSheetHeight, rows from the top) of a text source:
// glyphs 0 to 99 of 7 x 10 squares, each in the cell of its number. Numbers that the source
// leaves out take the glyphs it has, in turn, so that a set of a few glyphs fills every cell.
// False with `error` naming the line of the first fault.
bool SheetPixelsFromGlyphSource(const std::string& text, const std::string& sourceName,
                                std::vector<uint16_t>& pixels, std::string& error);
// The same pixels in a new image.
bool SheetFromGlyphSource(const std::string& text, const std::string& sourceName,
                          zolt::Image& sheet, std::string& error);

// Loads the file as a PCX sheet when it begins with a PCX header, or else as a text source.
// False with a one-line `error` when it cannot be read, is not a sheet the rain can cut, or
// has a fault; the sheet is then left without pixels.
bool LoadGlyphFile(const std::string& fileName, zolt::Image& sheet, std::string& error);

}  // namespace drizel
