// A glyph file of the user's own on arbitrary bytes, as drizel --glyphs reads it: a text
// source must either give a whole sheet of the rain's size with every glyph read as it is
// written, or one line that names the file and the line of its fault; a PCX sheet loads or is
// refused. Either way the load gives its memory back.
#include <cstdint>
#include <string>
#include <vector>

#include "app/glyph_file.h"
#include "app/glyph_sheet.h"
#include "core/image.h"
#include "core/memory.h"
#include "fuzz_support.h"
#include "images/glyph_source.h"

namespace zolt::fuzz {

constexpr const char* kSourceName = "glyphs.txt";

static void CheckGlyphs(const std::vector<GlyphBitmap>& glyphs) {
  std::vector<bool> seen(100, false);
  for (const GlyphBitmap& glyph : glyphs) {
    Check(glyph.number >= 0 && glyph.number <= 99, "a glyph number outside 0..99");
    Check(!seen[glyph.number], "a glyph number read twice");
    seen[glyph.number] = true;
    Check(glyph.width == 7 && glyph.height == 10, "a glyph of another size");
    Check(glyph.ink.size() == 70, "a glyph without 70 squares");
  }
}

static void CheckRefusal(const std::string& error, const std::string& context) {
  Check(!error.empty(), context + ": refused without a reason");
  Check(error.find('\n') == std::string::npos, context + ": the reason is not one line");
}

static void FuzzGlyphSource(std::string_view file) {
  const int32_t memoryBefore = allocatedMemory;
  const std::string text(file);
  std::vector<GlyphBitmap> glyphs;
  std::string error;
  if (ParseGlyphSource(text, kSourceName, drizel::kRainGlyphShape, glyphs, error)) {
    CheckGlyphs(glyphs);
  } else {
    CheckRefusal(error, "ParseGlyphSource");
    Check(error.rfind(std::string(kSourceName) + ":", 0) == 0, "the reason names no line");
  }

  Image sheet;
  error.clear();
  if (drizel::SheetFromGlyphSource(text, kSourceName, sheet, error)) {
    Check(sheet.width == drizel::kSheetWidth && sheet.height == drizel::kSheetHeight,
          "a sheet of another size");
    CheckImage(sheet, "SheetFromGlyphSource");
  } else {
    CheckRefusal(error, "SheetFromGlyphSource");
    Check(sheet.pixels == nullptr, "a refused source left a sheet");
  }
  FreeImage(sheet);

  WriteFile(kSourceName, file);
  error.clear();
  if (drizel::LoadGlyphFile(kSourceName, sheet, error)) {
    CheckImage(sheet, "LoadGlyphFile");
  } else {
    CheckRefusal(error, "LoadGlyphFile");
  }
  FreeImage(sheet);
  Check(allocatedMemory == memoryBefore, "the glyph file left counted memory behind");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzGlyphSource)
