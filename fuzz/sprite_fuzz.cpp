// LoadSprite on arbitrary file bytes, from disk and as a member of an archive built around
// them: both must give the image the trailer names, the file's pixels followed by black ones
// where it is too short, the same log entries and no memory beyond the image's block.
// SaveSprite of the loaded image must then write its pixels and trailer back. Last, the
// same bytes taken as an archive: LoadSprite must give what its member "fuzz.spr" holds, or
// a 0 x 0 image after the loader's log entries when it cannot be opened.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "archive_model.h"
#include "core/log.h"
#include "core/memory.h"
#include "files/load_file.h"
#include "fuzz_support.h"
#include "images/sprite_file.h"
#include "tools/bgf/archive_writer.h"

namespace zolt::fuzz {

constexpr const char* kSpriteName = "fuzz.spr";
constexpr const char* kArchiveName = "sprites.bgf";
constexpr const char* kSavedName = "saved.spr";
constexpr const char* kInputArchiveName = "input.bgf";

struct ExpectedSprite {
  std::vector<LogEntry> log;
  int32_t width = 0;
  int32_t height = 0;
  bool hasPixels = false;
  std::vector<uint16_t> pixels;
};

// The trailer is the file's last four bytes; a shorter file's bytes start it, the rest 0.
static ExpectedSprite ExpectSprite(std::string_view file, const std::string& fileName) {
  std::string trailer(static_cast<std::size_t>(kTrailerSize), '\0');
  const std::size_t body = file.size() > std::size_t{kTrailerSize} ? file.size() - kTrailerSize : 0;
  const std::string_view last = file.substr(body);
  std::copy(last.begin(), last.end(), trailer.begin());
  ExpectedSprite sprite;
  sprite.width = LoadUint16(trailer, 0);
  sprite.height = LoadUint16(trailer, 2);
  int64_t byteSize = int64_t{sprite.width} * sprite.height * 2;
  if (byteSize > std::numeric_limits<int32_t>::max()) {
    sprite.log.push_back(
        {"FILE ERROR", "Following sprite file has no valid picture size : " + fileName});
    sprite.width = 0;
    sprite.height = 0;
    byteSize = 0;
  }
  // A body shorter than the picture is completed in a new block.
  if (byteSize > static_cast<int64_t>(body) && byteSize > static_cast<int64_t>(kLargestBlock)) {
    sprite.log.push_back(MemoryErrorEntry());
    return sprite;
  }
  sprite.hasPixels = true;
  sprite.pixels.assign(static_cast<std::size_t>(byteSize / 2), 0);
  const std::size_t copied = std::min(body, static_cast<std::size_t>(byteSize));
  if (copied > 0) std::memcpy(sprite.pixels.data(), file.data(), copied);
  return sprite;
}

static void CheckSprite(Image& image, const ExpectedSprite& expected, const std::string& fileName,
                        const char* context) {
  const std::string where = std::string(context) + ": ";
  CheckImage(image, context);
  Check(image.width == expected.width && image.height == expected.height, where + "size");
  Check(image.allocated, where + "allocated flag");
  Check(image.name == fileName, where + "name");
  Check((image.pixels != nullptr) == expected.hasPixels, where + "pixels present or not");
  Check(PixelsOf(image) == expected.pixels, where + "pixels");
}

static std::string ReadBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// SaveSprite writes byteSize bytes of pixels and the trailer of width and height.
static void CheckSavedSprite(const Image& image) {
  std::filesystem::remove(kSavedName);
  SaveSprite(kSavedName, image);
  std::string expected(reinterpret_cast<const char*>(image.pixels),
                       static_cast<std::size_t>(image.byteSize));
  for (const int32_t side : {image.width, image.height}) {
    expected += static_cast<char>(side & 0xFF);
    expected += static_cast<char>((side >> 8) & 0xFF);
  }
  Check(ReadBytes(kSavedName) == expected, "SaveSprite wrote other bytes than it loaded");
}

// Loads through one path and checks everything the load must give, then releases it.
template <typename Load>
static void LoadAndCheck(Load load, const ExpectedSprite& expected, bool save,
                         const char* context) {
  const int32_t memoryBefore = allocatedMemory;
  Image image;
  load(image);
  CheckLog(expected.log, context);
  CheckSprite(image, expected, kSpriteName, context);
  Check(allocatedMemory - memoryBefore == BlockSize(image.pixels),
        std::string(context) + ": counted memory other than the image's block");
  if (save && image.pixels != nullptr) CheckSavedSprite(image);
  FreeImage(image);
  Check(allocatedMemory == memoryBefore, std::string(context) + ": memory left after FreeImage");
}

static void FuzzSprite(std::string_view file) {
  const ExpectedSprite expected = ExpectSprite(file, kSpriteName);
  WriteFile(kSpriteName, file);
  LoadAndCheck([](Image& image) { LoadSprite(kSpriteName, "", image); }, expected, true,
               "LoadSprite from disk");

  std::remove(logFileName.c_str());
  WriteFile(kArchiveName, bgf::BuildArchive({{"FUZZ.SPR", std::string(file)}}));
  LoadAndCheck([](Image& image) { LoadSprite(kSpriteName, kArchiveName, image); }, expected, false,
               "LoadSprite from an archive");

  std::remove(logFileName.c_str());
  const ArchiveModel archive(file);
  ExpectedSprite member = ExpectSprite(archive.Find(kSpriteName).value_or(""), kSpriteName);
  std::vector<LogEntry> log = archive.LoadLog(kSpriteName, kInputArchiveName, 2);
  log.insert(log.end(), member.log.begin(), member.log.end());
  member.log = log;
  WriteFile(kInputArchiveName, file);
  LoadAndCheck([](Image& image) { LoadSprite(kSpriteName, kInputArchiveName, image); }, member,
               false, "LoadSprite from the input as an archive");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzSprite)
