// LoadPcx on arbitrary archive bytes: the sub file "picture.pcx" is looked up in a reading of
// the archive in memory, and the picture must be what the reference decoder makes of that
// member (or of no bytes at all, when the archive or the member cannot be opened), with the
// archive loader's log entries before the picture's own.
#include <cstdint>
#include <string>

#include "archive_model.h"
#include "core/memory.h"
#include "fuzz_support.h"
#include "images/pcx.h"
#include "pcx_check.h"

namespace zolt::fuzz {

constexpr const char* kArchiveName = "pictures.bgf";
constexpr const char* kPictureName = "picture.pcx";

static void FuzzPcxFromArchive(std::string_view bytes) {
  WriteFile(kArchiveName, bytes);
  const ArchiveModel archive(bytes);
  const auto member = archive.Find(kPictureName);
  ExpectedPicture expected = ExpectPicture(member.value_or(""), kPictureName);
  std::vector<LogEntry> log = archive.LoadLog(kPictureName, kArchiveName, 1);
  log.insert(log.end(), expected.log.begin(), expected.log.end());

  const int32_t memoryBefore = allocatedMemory;
  Image image;
  LoadPcx(kPictureName, kArchiveName, image);
  CheckLog(log, "LoadPcx from an archive");
  CheckPictureAndFree(image, expected, kPictureName, memoryBefore, "LoadPcx from an archive");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzPcxFromArchive)
