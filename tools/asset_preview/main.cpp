// asset-preview: a picture of the glyph sheet, the font's two faces and the pointer.
#include <iostream>

#include "tools/asset_preview/asset_preview.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int code = zolt::preview::RunAssetPreview(
      arguments, ZOLT_ASSETS_DIR, ZOLT_DOCS_DIR "/assets.png", std::cout, std::cerr);
  zolt::ReportLeaks();
  return code;
}
