// A PCX glyph sheet of the user's own on arbitrary bytes, as drizel --glyphs reads a file named
// .pcx: it is either refused with one line naming the file, before any picture memory is
// taken and without a log entry, or it is a 24-bit sheet of at least 30 x 30 pixels whose data
// held every line it declares, decoded as the reference decoder decodes it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/glyph_file.h"
#include "core/image.h"
#include "core/memory.h"
#include "fuzz_support.h"
#include "images/pcx.h"
#include "support/pcx_reference.h"

namespace zolt::fuzz {

constexpr const char* kSheetName = "glyphs.pcx";

// The largest block asked for during one load, under the capped allocator.
std::size_t largestRequest = 0;

static void* CappedAndMeasured(void* block, std::size_t size) {
  largestRequest = std::max(largestRequest, size);
  if (size > kLargestBlock) return nullptr;
  return std::realloc(block, size);
}

static void FuzzGlyphSheet(std::string_view file) {
  const int32_t memoryBefore = allocatedMemory;
  WriteFile(kSheetName, file);
  const ReallocateFunction earlier = SetReallocateFunction(CappedAndMeasured);
  largestRequest = 0;
  Image sheet;
  std::string error;
  const bool loaded = drizel::LoadGlyphFile(kSheetName, sheet, error);
  SetReallocateFunction(earlier);
  CheckLog({}, "LoadGlyphFile");
  if (!loaded) {
    Check(error.rfind(std::string(kSheetName) + ": ", 0) == 0, "the refusal names no file");
    Check(error.find('\n') == std::string::npos, "the refusal is not one line");
    Check(sheet.pixels == nullptr, "a refused sheet left pixels");
    // A refused sheet took no block for its picture: only what reading the file needs.
    Check(largestRequest <= file.size() + 4096, "a refused sheet asked for a large block");
  } else {
    CheckImage(sheet, "LoadGlyphFile");
    Check(sheet.width >= drizel::kSmallestSheetSide && sheet.height >= drizel::kSmallestSheetSide,
          "a sheet too small for 10 x 10 cells was taken");
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const PcxMeasure measure = MeasurePcx(bytes, static_cast<int32_t>(file.size()));
    Check(measure.planes == 3 && measure.bitsPerValue == 8 && measure.encoding == 1,
          "a sheet other than 24-bit run-length encoded was taken");
    Check(measure.valuesHeld == measure.valuesDeclared, "a sheet cut short was taken");
    const test::ReferencePicture expected = test::DecodePcxReference(file, kSheetName);
    Check(sheet.width == expected.width && sheet.height == expected.height,
          "the sheet's size is not the picture's");
    Check(PixelsOf(sheet) == expected.pixels, "the sheet's pixels are not the picture's");
  }
  FreeImage(sheet);
  Check(allocatedMemory == memoryBefore, "the glyph sheet left counted memory behind");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzGlyphSheet)
