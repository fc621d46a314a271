// make-assets: builds the program's glyph sheet, font and pointer from their text sources.
#include <iostream>

#include "tools/make_assets/make_assets.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return zolt::assets::RunMakeAssets(arguments, ZOLT_ASSETS_DIR, ZOLT_ASSETS_DIR "/src", std::cout,
                                     std::cerr);
}
