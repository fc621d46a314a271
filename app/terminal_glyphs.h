// The characters that the rain's glyphs show in a terminal, one for every glyph of the atlas:
// each named set names its own in its source, and a text glyph file may give them too, in
// brackets after a glyph's number ("@ 7 [7]").
#pragma once

#include <array>
#include <string>

#include "app/glyph_atlas.h"

namespace drizel {

// Indexed by the glyph's number: its row in the sheet times 10 plus its column.
using GlyphCharacters = std::array<char32_t, kAtlasCells * kAtlasCells>;

// True for a character that a terminal shows in one cell: printable, and not of the scripts
// and signs that take two.
bool TakesOneCell(char32_t character);

// The characters of a text source's glyphs; the numbers it leaves out take the glyphs it has
// in turn, as the sheet made from it does. False with a one-line `error` when it is no source
// the rain can use, or a glyph names no character or one that does not take one cell.
bool GlyphCharactersFromSource(const std::string& text, const std::string& sourceName,
                               GlyphCharacters& characters, std::string& error);

// The characters for the value of --glyphs: the program's own set when it is empty, a set by
// its name, or a text glyph file. False with a one-line `error` for a PCX sheet, which names
// no characters, or a file that cannot be read or gives none.
bool LoadGlyphCharacters(const std::string& glyphs, GlyphCharacters& characters,
                         std::string& error);

}  // namespace drizel
