/*
 * Turns text drawings of glyphs into the three binary files the program loads, or a single rain
 * glyph set into a PCX sheet. RunMakeAssets picks the job from the arguments and hands it to
 * MakeAssets or MakeGlyphSet, which return the exit code and print one line on failure. MakeAssets
 * works in two stages joined by a BuiltAssets: BuildAssets reads and checks the sources in memory,
 * then WriteAssets touches the output folder. Helpers report through a bool and an error string
 * that already names the path, so the callers only add the program's name.
 */
#include "tools/make_assets/make_assets.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/glyph_file.h"
#include "app/glyph_sheet.h"
#include "core/image.h"
#include "images/glyph_source.h"
#include "images/pcx_writer.h"
#include "images/sprite_file.h"
#include "tools/make_assets/font_file.h"
#include "tools/make_assets/pointer_picture.h"

namespace zolt::assets {

// A const array at namespace scope is local to its file by default; the extern declarations in the
// header give these external linkage, so the include must stay.
const char kRainGlyphSource[] = "glyphs/drizel.txt";
const char kFace8x8Source[] = "font_8x8.txt";
const char kFace8x16Source[] = "font_8x16.txt";
const char kPointerSource[] = "pointer.txt";
const char kGlyphSheetFile[] = "letters4.pcx";
const char kFontFile[] = "Fonts.fnt";
const char kPointerFile[] = "Arrow.spr";

static const char kUsage[] =
    "usage: make-assets [OUTDIR [SOURCEDIR]]\n"
    "       make-assets --glyph-set SOURCE SHEET\n"
    "  Builds letters4.pcx, Fonts.fnt and Arrow.spr in OUTDIR from the glyph sources\n"
    "  glyphs/drizel.txt, font_8x8.txt, font_8x16.txt and pointer.txt in SOURCEDIR.\n"
    "  With --glyph-set, builds the PCX sheet SHEET of the rain glyph set SOURCE, whose\n"
    "  left-out cells take its glyphs in turn.\n";

// Everything made from the sources, ready to be written.
struct BuiltAssets {
  // The sheet and font are finished file contents, while the pointer is still bare RGB565 pixels
  // that SaveSprite encodes as it writes.
  std::vector<uint8_t> sheet;
  std::vector<uint8_t> font;
  std::vector<uint16_t> pointer;
};

// Binary mode hands the parser the bytes as stored. On failure text keeps its earlier value.
static bool ReadSource(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // An empty file passes this test and yields an empty text, so judging it is left to the parser.
  if (!in.is_open() || in.bad()) {
    error = path.generic_string() + ": cannot be read";
    return false;
  }
  text = content.str();
  return true;
}

// Reads and parses one source; with `first`..`last` every glyph in that range must be there.
static bool ReadGlyphs(const std::filesystem::path& sourceDir, const char* name,
                       const GlyphShape& shape, int32_t first, int32_t last,
                       std::vector<GlyphBitmap>& glyphs, std::string& error) {
  const std::filesystem::path path = sourceDir / name;
  std::string text;
  // The steps stop at the first failure, so the completeness check sees only glyphs that parsed,
  // and error describes that one fault.
  return ReadSource(path, text, error) &&
         ParseGlyphSource(text, path.generic_string(), shape, glyphs, error) &&
         HasEveryGlyph(glyphs, first, last, path.generic_string(), error);
}

// An image record over pixels held elsewhere, for the library's writers.
static Image ImageOver(std::vector<uint16_t>& pixels, int32_t width, int32_t height) {
  // The record borrows the vector's storage: the vector must hold width * height pixels, outlive
  // the image and not be resized meanwhile.
  Image image;
  InitImageGeometry(image, width, height);
  image.pixels = pixels.data();
  return image;
}

static bool BuildAssets(const std::filesystem::path& sourceDir, BuiltAssets& built,
                        std::string& error) {
  std::vector<GlyphBitmap> rain, face8x8, face8x16, pointer;
  // The accepted range can be wider than the required one: the 8x8 source may draw codes 0 to 255
  // but must draw only 32 to 126. The pointer's range is 0 to 0, and requiring that glyph is what
  // lets front() be used below.
  if (!ReadGlyphs(sourceDir, kRainGlyphSource, drizel::kRainGlyphShape,
                  drizel::kRainGlyphShape.firstNumber, drizel::kRainGlyphShape.lastNumber, rain,
                  error) ||
      !ReadGlyphs(sourceDir, kFace8x8Source, kFace8x8Shape, kFirstRequiredCode,
                  kLast8x8RequiredCode, face8x8, error) ||
      !ReadGlyphs(sourceDir, kFace8x16Source, kFace8x16Shape, kFirstRequiredCode,
                  kLast8x16RequiredCode, face8x16, error) ||
      !ReadGlyphs(sourceDir, kPointerSource, kPointerShape, 0, 0, pointer, error)) {
    return false;
  }
  // Kept in a named variable because ImageOver takes a modifiable reference and EncodePcx reads
  // through the pointer into it.
  std::vector<uint16_t> sheetPixels = drizel::BuildGlyphSheet(rain);
  built.sheet = EncodePcx(ImageOver(sheetPixels, drizel::kSheetWidth, drizel::kSheetHeight));
  built.font = BuildFontFile(face8x8, face8x16);
  built.pointer = BuildPointer(pointer.front());
  return true;
}

static bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a disk that fills up at the last moment still shows in good().
  // A failed open also ends as false.
  out.close();
  return out.good();
}

static bool WriteAssets(const std::filesystem::path& outDir, BuiltAssets& built,
                        std::string& error) {
  std::error_code fault;
  // The fault is not examined here; a folder that could not be made shows up as a failure to write
  // the sheet.
  std::filesystem::create_directories(outDir, fault);
  const std::filesystem::path sheet = outDir / kGlyphSheetFile;
  const std::filesystem::path font = outDir / kFontFile;
  if (!WritePcxFile(sheet.string(), built.sheet)) {
    error = sheet.generic_string() + ": cannot be written";
    return false;
  }
  if (!WriteBytes(font, built.font)) {
    error = font.generic_string() + ": cannot be written";
    return false;
  }
  // The library's sprite writer asks before it replaces a file; the generator always
  // replaces, so the old file goes first. A file that cannot be made ends the run there.
  const std::filesystem::path pointer = outDir / kPointerFile;
  std::filesystem::remove(pointer, fault);
  SaveSprite(pointer.string(), ImageOver(built.pointer, kPointerWidth, kPointerHeight));
  return true;
}

int MakeAssets(const std::string& sourceDir, const std::string& outDir, std::ostream& errors) {
  BuiltAssets built;
  std::string error;
  if (!BuildAssets(sourceDir, built, error) || !WriteAssets(outDir, built, error)) {
    errors << "make-assets: " << error << "\n";
    return 1;
  }
  return 0;
}

int MakeGlyphSet(const std::string& sourceFile, const std::string& sheetFile,
                 std::ostream& errors) {
  std::string text, error;
  std::vector<uint16_t> pixels;
  if (!ReadSource(sourceFile, text, error) ||
      !drizel::SheetPixelsFromGlyphSource(text, sourceFile, pixels, error)) {
    errors << "make-assets: " << error << "\n";
    return 1;
  }
  const std::filesystem::path sheet(sheetFile);
  std::error_code fault;
  // A bare name such as "rain.pcx" has no parent path, and there is then no folder to make.
  if (sheet.has_parent_path()) std::filesystem::create_directories(sheet.parent_path(), fault);
  if (!WritePcxFile(sheetFile,
                    EncodePcx(ImageOver(pixels, drizel::kSheetWidth, drizel::kSheetHeight)))) {
    errors << "make-assets: " << sheetFile << ": cannot be written\n";
    return 1;
  }
  return 0;
}

static bool IsHelpWord(const std::string& argument) {
  return argument == "-h" || argument == "--help";
}

int RunMakeAssets(const std::vector<std::string>& arguments, const std::string& defaultOutDir,
                  const std::string& defaultSourceDir, std::ostream& output, std::ostream& errors) {
  // Help counts only as the sole argument; "--help out" falls through to the option test and
  // returns 2.
  if (arguments.size() == 1 && IsHelpWord(arguments[0])) {
    output << kUsage;
    return 0;
  }
  // Tested before the option check, which would otherwise reject the leading dash of --glyph-set
  // itself. With any other number of arguments it does end there.
  if (arguments.size() == 3 && arguments[0] == "--glyph-set") {
    return MakeGlyphSet(arguments[1], arguments[2], errors);
  }
  const bool option = std::any_of(arguments.begin(), arguments.end(),
                                  [](const std::string& a) { return a.starts_with("-"); });
  if (option || arguments.size() > 2) {
    errors << kUsage;
    return 2;
  }
  // The command line names the output folder first, whereas MakeAssets takes the source folder
  // first; both are strings, so the compiler would not notice a swap.
  const std::string outDir = arguments.empty() ? defaultOutDir : arguments[0];
  const std::string sourceDir = arguments.size() < 2 ? defaultSourceDir : arguments[1];
  return MakeAssets(sourceDir, outDir, errors);
}

}  // namespace zolt::assets
