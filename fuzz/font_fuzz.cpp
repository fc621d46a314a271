// LoadFont on arbitrary file bytes, from disk and as the "Fonts.fnt" member of an archive:
// the table must take exactly the file's first 3504 bytes, keep the rest, and the load must
// give its memory back and log nothing. Then LoadFontFromBigfile on the same bytes taken as
// an archive: the table takes its "Fonts.fnt" member, or stays as it was when the archive or
// the member cannot be opened, after the loader's log entries.
#include <cstdint>
#include <cstdio>
#include <string>

#include "archive_model.h"
#include "core/log.h"
#include "core/memory.h"
#include "fuzz_support.h"
#include "text/font.h"
#include "tools/bgf/archive_writer.h"

namespace zolt::fuzz {

constexpr const char* kFontName = "fuzz.fnt";
constexpr const char* kArchiveName = "fonts.bgf";
constexpr const char* kInputArchiveName = "input.bgf";

// A table content no file is likely to repeat, so that a byte written wrongly shows.
static uint8_t EarlierByte(int32_t index) {
  return static_cast<uint8_t>(index * 7 + 0xA5);
}

static void FillTableWithEarlierFont() {
  for (int32_t i = 0; i < kFontTableSize; ++i) fontTable[i] = EarlierByte(i);
}

static void CheckTable(std::string_view file, const char* context) {
  for (int32_t i = 0; i < kFontTableSize; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const uint8_t expected =
        index < file.size() ? static_cast<uint8_t>(file[index]) : EarlierByte(i);
    if (fontTable[i] != expected) {
      Fail(std::string(context) + ": fontTable[" + std::to_string(i) + "] is wrong");
    }
  }
}

static void FuzzFont(std::string_view file) {
  const int32_t memoryBefore = allocatedMemory;
  WriteFile(kFontName, file);
  FillTableWithEarlierFont();
  LoadFont(kFontName);
  CheckTable(file, "LoadFont");
  Check(allocatedMemory == memoryBefore, "LoadFont left counted memory behind");
  CheckLog({}, "LoadFont");

  WriteFile(kArchiveName, bgf::BuildArchive({{"FONTS.FNT", std::string(file)}}));
  FillTableWithEarlierFont();
  LoadFontFromBigfile(kArchiveName);
  CheckTable(file, "LoadFontFromBigfile");
  Check(allocatedMemory == memoryBefore, "LoadFontFromBigfile left counted memory behind");
  CheckLog({}, "LoadFontFromBigfile");

  std::remove(logFileName.c_str());
  const ArchiveModel archive(file);
  WriteFile(kInputArchiveName, file);
  FillTableWithEarlierFont();
  LoadFontFromBigfile(kInputArchiveName);
  CheckTable(archive.Find("Fonts.fnt").value_or(""), "LoadFontFromBigfile of the input");
  Check(allocatedMemory == memoryBefore, "LoadFontFromBigfile left counted memory behind");
  CheckLog(archive.LoadLog("Fonts.fnt", kInputArchiveName, 1), "LoadFontFromBigfile of the input");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzFont)
