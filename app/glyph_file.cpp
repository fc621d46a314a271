#include "app/glyph_file.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/file_start.h"
#include "app/glyph_sheet.h"
#include "images/glyph_source.h"
#include "images/pcx_format.h"
#include "zolt.h"

namespace drizel {

namespace {

// A PCX file starts with the maker byte, a version, run-length encoding and 8 bits per
// plane; no text source can start so.
bool HasPcxHeader(const std::string& start) {
  namespace pcx = zolt::pcx;
  const auto byte = [&start](int32_t offset) { return static_cast<uint8_t>(start[offset]); };
  return start.size() >= 4 && byte(pcx::kManufacturerOffset) == pcx::kManufacturer &&
         byte(pcx::kEncodingOffset) == pcx::kRunLengthEncoding &&
         byte(pcx::kBitsPerPlaneValueOffset) == pcx::kBitsPerPlaneValue;
}

// The glyph for every number of the sheet: its own, or the ones given, in turn.
std::vector<zolt::GlyphBitmap> EveryNumber(const std::vector<zolt::GlyphBitmap>& given) {
  std::vector<zolt::GlyphBitmap> glyphs;
  std::size_t next = 0;
  for (int32_t number = kRainGlyphShape.firstNumber; number <= kRainGlyphShape.lastNumber;
       ++number) {
    const zolt::GlyphBitmap* own = zolt::FindGlyph(given, number);
    zolt::GlyphBitmap glyph = own != nullptr ? *own : given[next++ % given.size()];
    glyph.number = number;
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

bool LoadPcxSheet(const std::string& fileName, zolt::Image& sheet, std::string& error) {
  zolt::LoadPcx(fileName, "", sheet);
  if (sheet.pixels != nullptr && sheet.width >= kSmallestSheetSide &&
      sheet.height >= kSmallestSheetSide) {
    return true;
  }
  zolt::FreeImage(sheet);
  error = fileName + ": not a 24-bit PCX sheet of at least 30 x 30 pixels (see ZOLT.LOG)";
  return false;
}

}  // namespace

bool SheetPixelsFromGlyphSource(const std::string& text, const std::string& sourceName,
                                std::vector<uint16_t>& pixels, std::string& error) {
  std::vector<zolt::GlyphBitmap> given;
  if (!zolt::ParseGlyphSource(text, sourceName, kRainGlyphShape, given, error)) return false;
  if (given.empty()) {
    error = sourceName + ": no glyph in it (each begins with a line \"@ NUMBER\")";
    return false;
  }
  pixels = BuildGlyphSheet(EveryNumber(given));
  return true;
}

bool SheetFromGlyphSource(const std::string& text, const std::string& sourceName,
                          zolt::Image& sheet, std::string& error) {
  std::vector<uint16_t> pixels;
  if (!SheetPixelsFromGlyphSource(text, sourceName, pixels, error)) return false;
  zolt::CreateImage(sheet, kSheetWidth, kSheetHeight, false);
  if (sheet.pixels == nullptr) {
    error = sourceName + ": no memory for its sheet";
    return false;
  }
  std::copy(pixels.begin(), pixels.end(), sheet.pixels);
  return true;
}

bool LoadGlyphFile(const std::string& fileName, zolt::Image& sheet, std::string& error) {
  std::string start;
  // One byte more than a source may hold, so that a longer file shows itself.
  if (!ReadFileStart(fileName, kLargestGlyphSource + 1, start)) {
    error = "cannot read the glyph file \"" + fileName + "\"";
    return false;
  }
  if (HasPcxHeader(start)) return LoadPcxSheet(fileName, sheet, error);
  if (start.size() > kLargestGlyphSource) {
    error = fileName + ": a glyph source is at most 1 MB";
    return false;
  }
  return SheetFromGlyphSource(start, fileName, sheet, error);
}

}  // namespace drizel
