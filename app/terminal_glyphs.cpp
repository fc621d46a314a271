/*
 * Builds the table from glyph numbers to the characters a terminal shows for them.
 * LoadGlyphCharacters finds the source text, in a named set or a file, and
 * GlyphCharactersFromSource parses it, checks its characters and fills the table. On failure both
 * return false with `error` set and leave the table as it was, because it is written after the
 * last check.
 */
#include "app/terminal_glyphs.h"

#include <cstdio>
#include <vector>

#include "app/file_start.h"
#include "app/glyph_file.h"
#include "app/glyph_sets.h"
#include "app/glyph_sheet.h"

namespace drizel {

namespace {

// The program's own set, drawn when --glyphs is not given.
constexpr char kOwnSet[] = "drizel";

// Both ends belong to the range.
struct Range {
  char32_t first;
  char32_t last;
};
// Characters that terminals show two cells wide: the East Asian wide and full-width ones and
// the pictographs.
constexpr Range kTwoCellRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

// At least four hexadecimal digits, so 7 gives U+0007.
std::string CodePoint(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace

// Refuses the control characters, 0x00 to 0x1F and 0x7F to 0x9F, before looking through the wide
// ranges.
bool TakesOneCell(char32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return false;
  for (const Range& range : kTwoCellRanges) {
    if (character >= range.first && character <= range.last) return false;
  }
  return true;
}

bool GlyphCharactersFromSource(const std::string& text, const std::string& sourceName,
                               GlyphCharacters& characters, std::string& error) {
  std::vector<zolt::GlyphBitmap> given;
  if (!zolt::ParseGlyphSource(text, sourceName, kRainGlyphShape, given, error)) return false;
  if (given.empty()) {
    error = sourceName + ": no glyph in it (each begins with a line \"@ NUMBER\")";
    return false;
  }
  // The glyphs are checked as given, before the missing numbers are filled in, so an error names a
  // number that stands in the source.
  for (const zolt::GlyphBitmap& glyph : given) {
    const std::string which = sourceName + ": glyph " + std::to_string(glyph.number);
    if (glyph.character == 0) {
      error = which +
              " names no character to show in a terminal (give one after its number, as "
              "\"@ " +
              std::to_string(glyph.number) + " [C]\")";
      return false;
    }
    if (!TakesOneCell(glyph.character)) {
      error = which + ": its character " + CodePoint(glyph.character) +
              " does not take one cell of a terminal";
      return false;
    }
  }
  for (const zolt::GlyphBitmap& glyph : GlyphsOfEveryNumber(given)) {
    characters[static_cast<std::size_t>(glyph.number)] = glyph.character;
  }
  return true;
}

bool LoadGlyphCharacters(const std::string& glyphs, GlyphCharacters& characters,
                         std::string& error) {
  const std::string name = glyphs.empty() ? kOwnSet : glyphs;
  // A value with the form of a set's name is not tried as a file, even when no such set exists.
  if (IsGlyphSetName(name)) {
    const GlyphSetSource* source = FindGlyphSetSource(name);
    if (source == nullptr) {
      error = "no glyph set \"" + name + "\" (the sets are " + GlyphSetList() + ")";
      return false;
    }
    return GlyphCharactersFromSource(source->text, name, characters, error);
  }
  std::string start;
  // One byte more than allowed is asked for, which tells a file that is too large from one of
  // exactly the largest size.
  if (!ReadFileStart(name, kLargestGlyphSource + 1, start)) {
    error = "cannot read the glyph file \"" + name + "\"";
    return false;
  }
  // Comes before the size check, so a large sheet is refused for its kind rather than its size.
  if (IsPcxSheet(name, start)) {
    error = name +
            ": a PCX sheet names no characters for a terminal; --terminal takes a glyph set "
            "or a text glyph file whose glyphs name theirs (\"@ N [C]\")";
    return false;
  }
  if (start.size() > kLargestGlyphSource) {
    error = name + ": a glyph source is at most 1 MB";
    return false;
  }
  return GlyphCharactersFromSource(start, name, characters, error);
}

}  // namespace drizel
