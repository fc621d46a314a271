// The glyph sets that come with the program: sheets built from the sources in
// assets/src/glyphs/ and installed as glyphs/NAME.pcx in the share folder, chosen by name with
// --glyphs NAME.
#pragma once

#include <array>
#include <string>

namespace drizel {

// The sets, in the order --help lists them; "drizel" is the program's own sheet.
constexpr std::array<const char*, 6> kGlyphSetNames = {"binary", "hex", "decimal",
                                                       "latin",  "dna", "drizel"};

// A set's text source, built into the program: the characters of its glyphs come from it.
struct GlyphSetSource {
  const char* name;
  const char* text;
};
// The sets' sources, in the order of kGlyphSetNames.
extern const std::array<GlyphSetSource, kGlyphSetNames.size()> kGlyphSetSources;
// The source of the set, or null when the name is none of them.
const GlyphSetSource* FindGlyphSetSource(const std::string& name);

// The names joined by ", ", for the help text and the refusals.
std::string GlyphSetList();
// True when the value of --glyphs names a set rather than a file: it holds no '/' and no '.'.
bool IsGlyphSetName(const std::string& value);
// The sheet of the set, relative to a data folder: "glyphs/NAME.pcx".
std::string GlyphSetFile(const std::string& name);
// The first place of the data search path (the current directory, then the data folders)
// that holds the set's sheet, into `path`. False with a one-line `error` when none does:
// it names the places searched, or the sets there are when the name is none of them.
bool FindGlyphSet(const std::string& name, std::string& path, std::string& error);

}  // namespace drizel
