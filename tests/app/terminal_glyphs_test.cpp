/*
 * Checks which characters a terminal shows in place of the hundred glyphs, whether they come from
 * a named set, a text source or a file. A source gives each glyph a header with its character in
 * brackets, then its rows, and numbers it leaves out are filled from those it gives. Refusals
 * return false with a message that tells the user which glyph or name is at fault.
 */
#include "app/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "app/glyph_sets.h"
#include "support/temp_dir.h"

namespace drizel {
namespace {

// Ten rows of seven dots or marks, each eight bytes with its line end; a case below cuts this to 8
// bytes to leave a single row.
const std::string kRows =
    ".......\n...#...\n.......\n.......\n.......\n"
    ".......\n.......\n.......\n.......\n.......\n";

TEST(GlyphCharacters, EverySetNamesOneCellForEachOfItsGlyphs) {
  for (const char* name : kGlyphSetNames) {
    GlyphCharacters characters{};
    std::string error;
    ASSERT_TRUE(LoadGlyphCharacters(name, characters, error)) << error;
    for (const char32_t character : characters) EXPECT_TRUE(TakesOneCell(character)) << name;
  }
}

TEST(GlyphCharacters, TheProgramsOwnSetIsKatakanaDigitsAndSigns) {
  GlyphCharacters characters{};
  std::string error;
  ASSERT_TRUE(LoadGlyphCharacters("", characters, error)) << error;
  for (int n = 0; n < 60; ++n) {
    EXPECT_TRUE(characters[n] >= U'\uFF61' && characters[n] <= U'\uFF9F') << "glyph " << n;
  }
  // Digits follow the katakana in order, so glyph 67 is '7'.
  for (int n = 0; n < 10; ++n) EXPECT_EQ(characters[60 + n], U'0' + n);
  EXPECT_EQ(characters[88], U'+');
}

TEST(GlyphCharacters, NamedSetsShowWhatTheirGlyphsDraw) {
  GlyphCharacters characters{};
  std::string error;
  ASSERT_TRUE(LoadGlyphCharacters("dna", characters, error)) << error;
  // Four glyphs fill the hundred numbers in turn.
  EXPECT_EQ(std::u32string(characters.begin(), characters.begin() + 6), U"ACGTAC");
  ASSERT_TRUE(LoadGlyphCharacters("hex", characters, error)) << error;
  EXPECT_EQ(characters[15], U'F');
}

TEST(GlyphCharacters, ASourceGivesThemInBracketsAfterTheNumber) {
  // The number may follow the @ after a space or a tab, and text after the bracket is a note.
  const std::string source = "@ 0 [\xEF\xBD\xA6] wo\n" + kRows + "@\t5 [x]\n" + kRows;
  GlyphCharacters characters{};
  std::string error;
  ASSERT_TRUE(GlyphCharactersFromSource(source, "mine.txt", characters, error)) << error;
  EXPECT_EQ(characters[0], U'\uFF66');
  EXPECT_EQ(characters[5], U'x');
  // The turn starts with the first glyph given at the first number left out: 1 gets the wo and 2
  // the x, which n modulo 2 would swap.
  EXPECT_EQ(characters[1], U'\uFF66');  // left out: the glyphs given, in turn
  EXPECT_EQ(characters[2], U'x');
}

TEST(GlyphCharacters, SourcesWithoutUsableCharactersAreRefusedByGlyph) {
  // In order: no brackets, more than one character, a byte that UTF-8 never uses, a character two
  // cells wide, and a glyph cut short after its first row.
  const std::pair<std::string, const char*> cases[] = {
      {"@ 0\n" + kRows, "mine.txt: glyph 0 names no character to show in a terminal"},
      {"@ 3 [draft] a note\n" + kRows, "mine.txt: glyph 3 names no character"},
      {"@ 3 [\xFF]\n" + kRows, "mine.txt: glyph 3 names no character"},
      {"@ 4 [\xE6\xBC\xA2]\n" + kRows, "mine.txt: glyph 4: its character U+6F22 does not take one"},
      {"@ 0 [x]\n" + kRows.substr(0, 8), "mine.txt:2: glyph 0 ends after 1 of 10 rows"},
  };
  for (const auto& [text, error] : cases) {
    GlyphCharacters characters{};
    std::string found;
    EXPECT_FALSE(GlyphCharactersFromSource(text, "mine.txt", characters, found)) << error;
    // Searching backwards from position 0 can match only at the start, so each expected text is a
    // prefix and the rest of the message is free.
    EXPECT_EQ(found.rfind(error, 0), 0u) << found;
  }
}

class GlyphCharactersOfFiles : public zolt::test::InTempDir {};

TEST_F(GlyphCharactersOfFiles, ASheetOrAnUnknownSetGetsAClearRefusal) {
  const std::string sheet = "mine.pcx";
  // The content is no valid PCX, so the refusal has to come without the sheet being decoded.
  zolt::test::WriteWholeFile(sheet, "not really a sheet");
  GlyphCharacters characters{};
  std::string error;
  EXPECT_FALSE(LoadGlyphCharacters(sheet, characters, error));
  EXPECT_NE(error.find("a PCX sheet names no characters for a terminal"), std::string::npos)
      << error;
  EXPECT_FALSE(LoadGlyphCharacters("runes", characters, error));
  EXPECT_NE(error.find("no glyph set \"runes\""), std::string::npos) << error;
}

TEST_F(GlyphCharactersOfFiles, ATextFileGivesItsOwn) {
  zolt::test::WriteWholeFile("mine.txt", "@ 0 [Q]\n" + kRows);
  GlyphCharacters characters{};
  std::string error;
  ASSERT_TRUE(LoadGlyphCharacters("mine.txt", characters, error)) << error;
  // Glyph 0 is the only one given, so it fills all the other numbers up to the last.
  EXPECT_EQ(characters[99], U'Q');
}

}  // namespace
}  // namespace drizel
