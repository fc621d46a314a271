#include "text/font.h"

#include <algorithm>
#include <cstring>

#include "core/memory.h"
#include "files/load_file.h"

namespace zolt {

// The member that LoadFontFromBigfile reads.
static const char* const kFontSubFileName = "Fonts.fnt";

uint8_t fontTable[kFontTableSize] = {};

// Copies the start of a loaded block over the table, never past its end, and releases the
// block, so that a font load leaves the counted memory as it was.
static void TakeFontBlock(int32_t size, void*& block) {
  const int32_t count = std::clamp(size, 0, kFontTableSize);
  if (count > 0 && block != nullptr) std::memcpy(fontTable, block, static_cast<size_t>(count));
  MemFree(block);
}

void LoadFont(const std::string& fileName) {
  void* block = nullptr;
  const int32_t size = LoadFile(fileName, block);
  TakeFontBlock(size, block);
}

void LoadFontFromBigfile(const std::string& bigfileName) {
  void* block = nullptr;
  const int32_t size = LoadSubFile(kFontSubFileName, bigfileName, block);
  TakeFontBlock(size, block);
}

}  // namespace zolt
