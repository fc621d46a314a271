#include "app/glyph_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <limits>
#include <vector>

#include "app/file_start.h"
#include "app/glyph_sheet.h"
#include "images/glyph_source.h"
#include "images/pcx.h"
#include "images/pcx_format.h"
#include "zolt.h"

namespace drizel {

// A PCX file starts with the maker byte 10, a version up to 5 and an encoding of 0 (none) or
// 1 (run-length); a text source starts with a printable line, or a line end and then one.
// A file named .pcx is taken as a sheet whatever it starts with, so that a broken one is
// refused as a sheet rather than read as text.
bool IsPcxSheet(const std::string& fileName, const std::string& start) {
  namespace pcx = zolt::pcx;
  const auto byte = [&start](int32_t offset) { return static_cast<uint8_t>(start[offset]); };
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".pcx") return true;
  return start.size() >= 3 && byte(pcx::kManufacturerOffset) == pcx::kManufacturer &&
         byte(pcx::kVersionOffset) <= pcx::kVersion &&
         byte(pcx::kEncodingOffset) <= pcx::kRunLengthEncoding;
}

namespace {

// Why the rain cannot cut glyphs from the sheet, or "" when it can: it must be a 24-bit run-
// length encoded picture of at least 10 x 10 cells of 3 x 3 pixels (glyphs of at least one
// pixel beside the 2-pixel margins), and hold every line that its header declares.
std::string SheetFault(const zolt::PcxMeasure& sheet, int32_t fileSize) {
  namespace pcx = zolt::pcx;
  if (!sheet.hasHeader) {
    return "not a PCX sheet: " + std::to_string(fileSize) + " bytes, less than a PCX header of " +
           std::to_string(pcx::kHeaderSize);
  }
  if (sheet.manufacturer != pcx::kManufacturer) return "not a PCX file";
  if (sheet.encoding != pcx::kRunLengthEncoding) {
    return "an uncompressed PCX; a sheet must be run-length encoded";
  }
  if (sheet.planes != pcx::kTrueColourPlanes || sheet.bitsPerValue != pcx::kBitsPerPlaneValue) {
    return "a PCX of " + std::to_string(sheet.planes) + " plane(s) of " +
           std::to_string(sheet.bitsPerValue) +
           " bits; a sheet must be 24-bit (3 planes of 8 bits)";
  }
  const std::string size = std::to_string(sheet.width) + " x " + std::to_string(sheet.height);
  if (sheet.width < kSmallestSheetSide || sheet.height < kSmallestSheetSide) {
    return size + " pixels are too small for 10 x 10 cells of glyphs (at least " +
           std::to_string(kSmallestSheetSide) + " x " + std::to_string(kSmallestSheetSide) + ")";
  }
  if (!sheet.sizeUsable) return size + " pixels are more than an image can hold";
  if (sheet.valuesHeld < sheet.valuesDeclared) {
    const int64_t rowValues = sheet.valuesDeclared / sheet.height;
    return "cut short: its data holds " + std::to_string(sheet.valuesHeld / rowValues) +
           " of the " + std::to_string(sheet.height) + " rows of the " + size +
           " pixels its header declares";
  }
  return "";
}

// The whole file, when it fits the 32-bit sizes of the library's loader.
bool ReadWholeFile(const std::string& fileName, std::string& bytes, std::string& error) {
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(fileName, failure);
  if (failure || !ReadFileStart(fileName,
                                static_cast<std::size_t>(std::min<std::uintmax_t>(
                                    size, std::numeric_limits<int32_t>::max())),
                                bytes)) {
    error = "cannot read the glyph file \"" + fileName + "\"";
    return false;
  }
  if (size > static_cast<std::uintmax_t>(std::numeric_limits<int32_t>::max())) {
    error = fileName + ": a PCX sheet is at most 2 GB";
    return false;
  }
  return true;
}

// Checks the sheet before its image is made, then decodes it from the bytes read, under its
// full name (a path of any length).
bool LoadPcxSheet(const std::string& fileName, zolt::Image& sheet, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes, error)) return false;
  const auto* file = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto size = static_cast<int32_t>(bytes.size());
  const std::string fault = SheetFault(zolt::MeasurePcx(file, size), size);
  if (!fault.empty()) {
    error = fileName + ": " + fault;
    return false;
  }
  zolt::DecodePcx(file, size, fileName, sheet);
  if (sheet.pixels != nullptr) return true;
  zolt::FreeImage(sheet);
  error = fileName + ": no memory for its sheet";
  return false;
}

}  // namespace

std::vector<zolt::GlyphBitmap> GlyphsOfEveryNumber(const std::vector<zolt::GlyphBitmap>& given) {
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

bool SheetPixelsFromGlyphSource(const std::string& text, const std::string& sourceName,
                                std::vector<uint16_t>& pixels, std::string& error) {
  std::vector<zolt::GlyphBitmap> given;
  if (!zolt::ParseGlyphSource(text, sourceName, kRainGlyphShape, given, error)) return false;
  if (given.empty()) {
    error = sourceName + ": no glyph in it (each begins with a line \"@ NUMBER\")";
    return false;
  }
  pixels = BuildGlyphSheet(GlyphsOfEveryNumber(given));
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
  if (IsPcxSheet(fileName, start)) return LoadPcxSheet(fileName, sheet, error);
  if (start.size() > kLargestGlyphSource) {
    error = fileName + ": a glyph source is at most 1 MB";
    return false;
  }
  return SheetFromGlyphSource(start, fileName, sheet, error);
}

}  // namespace drizel
