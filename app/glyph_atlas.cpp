/*
 * Cuts a sheet picture into a shared table of glyph images, which stays filled until
 * FreeGlyphAtlas. The cell size is not stored but worked back from the first glyph, so the sheet
 * must be cut before the size is asked for.
 */
#include "app/glyph_atlas.h"

#include "zolt.h"

namespace drizel {

zolt::Image glyphs[kAtlasCells][kAtlasCells];

constexpr int32_t kGridStep = 20;

void LoadGlyphAtlas(const std::string& fileName) {
  zolt::Image sheet;
  zolt::LoadPcx(fileName, "", sheet);
  CutGlyphAtlas(sheet);
  zolt::FreeImage(sheet);
}

void CutGlyphAtlas(const zolt::Image& sheet) {
  // Integer division leaves surplus pixels at the right and bottom unused: a sheet 205 wide gives
  // cells of 20 and glyphs of 18.
  const int16_t cellWidth = static_cast<int16_t>(sheet.width / kAtlasCells);
  const int16_t cellHeight = static_cast<int16_t>(sheet.height / kAtlasCells);
  for (int column = 0; column < kAtlasCells; ++column) {
    for (int row = 0; row < kAtlasCells; ++row) {
      zolt::Image& glyph = glyphs[column][row];
      zolt::CreateImage(glyph, cellWidth - kGlyphMargin, cellHeight - kGlyphMargin, true);
      zolt::GetSprite(sheet, glyph, column * cellWidth, row * cellHeight);
    }
  }
}

int32_t GlyphCellWidth() {
  return glyphs[0][0].width + kGlyphMargin;
}

int32_t GlyphCellHeight() {
  return glyphs[0][0].height + kGlyphMargin;
}

void FreeGlyphAtlas() {
  for (auto& column : glyphs) {
    for (zolt::Image& glyph : column) zolt::FreeImage(glyph);
  }
}

// The step stays 20 whatever the cell size, so larger glyphs overlap.
void DrawGlyphGrid(const zolt::Image& target, int16_t x, int16_t y) {
  for (int column = 0; column < kAtlasCells; ++column) {
    for (int row = 0; row < kAtlasCells; ++row) {
      zolt::PutSpriteKeyClip(target, glyphs[column][row], x + column * kGridStep,
                             y + row * kGridStep, 0);
    }
  }
}

}  // namespace drizel
