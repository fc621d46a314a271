// make-assets: builds "letters4.pcx", "Fonts.fnt" and "Arrow.spr" from the text sources.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zolt::assets {

// The text sources, inside the source folder.
extern const char kRainGlyphSource[];  // "glyphs/drizel.txt"
extern const char kFace8x8Source[];    // "font_8x8.txt"
extern const char kFace8x16Source[];   // "font_8x16.txt"
extern const char kPointerSource[];    // "pointer.txt"
// The files made, inside the output folder.
extern const char kGlyphSheetFile[];  // "letters4.pcx"
extern const char kFontFile[];        // "Fonts.fnt"
extern const char kPointerFile[];     // "Arrow.spr"

// Reads the four sources in sourceDir and writes the three files into outDir (made when
// missing), replacing them. Returns 0, or 1 after one line on `errors` naming what failed
// (a source that cannot be read or is malformed, a file that cannot be written). A fault in
// a source is found before anything is written.
int MakeAssets(const std::string& sourceDir, const std::string& outDir, std::ostream& errors);

// Reads the rain glyph set in sourceFile and writes its PCX sheet to sheetFile (its folder
// made when missing). Returns 0, or 1 after one line on `errors` naming what failed.
int MakeGlyphSet(const std::string& sourceFile, const std::string& sheetFile, std::ostream& errors);

// The command: make-assets [OUTDIR [SOURCEDIR]], or make-assets --glyph-set SOURCE SHEET,
// with the defaults given. Returns the exit
// code; a usage fault prints the usage and returns 2.
int RunMakeAssets(const std::vector<std::string>& arguments, const std::string& defaultOutDir,
                  const std::string& defaultSourceDir, std::ostream& output, std::ostream& errors);

}  // namespace zolt::assets
