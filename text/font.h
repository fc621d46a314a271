// The font table, which holds both bitmap faces, and its two loaders. The table is laid out
// exactly as a font file: 256 glyphs of 8 rows for codes 0 to 255, then 91 glyphs of 16 rows
// for codes 32 to 122. A row byte's bit 7 is its leftmost column; a 1 bit is ink.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

// Size of the font table and of a complete font file.
constexpr int32_t kFontTableSize = 3504;
// Where the 8x16 face begins.
constexpr int32_t kFace8x16Offset = 2048;

// All zero (every glyph blank) until a font is loaded.
extern uint8_t fontTable[kFontTableSize];

// Reads the whole file from disk and copies it over the start of fontTable; a longer file
// fills the table and the rest is ignored, a shorter one leaves the remaining bytes as they
// were. A file that cannot be opened ends the run (logged by the file loader).
void LoadFont(const std::string& fileName);
// The same with the sub file "Fonts.fnt" of the named Bigfile archive. When the archive or
// the sub file cannot be opened, the loader logs it and the table stays as it was.
void LoadFontFromBigfile(const std::string& bigfileName);

}  // namespace zolt
