#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "core/memory.h"
#include "core/strings.h"
#include "files/bigfile.h"
#include "files/io_messages.h"
#include "files/load_file.h"

namespace zolt {

static void LogArchiveOpenError(uint8_t result, const std::string& bigfileName) {
  LogError(ioErrorTitle, CutText(readAccessText + "\r\rInternal error message : \r" +
                                 BigfileErrorText(result) + "\r\rFile : " + bigfileName));
}

static void LogSubFileOpenError(const std::string& subFileName, const std::string& bigfileName) {
  LogError(ioErrorTitle, CutText(readAccessText + "\r\rError occured while open sub file \"" +
                                 subFileName + "\" of main file \"" + bigfileName + "\" ! "));
}

static void LogSubFileReadError(const std::string& subFileName, const std::string& bigfileName) {
  LogError("I/O Error !", CutText("An error occured when trying to load sub file \"" + subFileName +
                                  "\" from main file \"" + bigfileName + "\" ! "));
}

// Reads the last bytes into the trailer, which a failed read leaves as it was. A sub file
// shorter than the trailer fills its start, the rest zero.
static bool ReadTrailer(uint8_t archive, uint16_t subFile, uint8_t* trailer) {
  uint8_t last[kTrailerSize] = {};
  if (ReadSubFile(archive, subFile, last, kTrailerSize) != kBigfileOk) return false;
  std::memcpy(trailer, last, kTrailerSize);
  return true;
}

// Loads the sub file into a new block, reading its last bytes apart when trailer is given.
// Every failure is logged and the load goes on: the archive calls after a failed step refuse
// their handles and change nothing.
static int32_t LoadArchiveMember(const std::string& subFileName, const std::string& bigfileName,
                                 void*& block, uint8_t* trailer) {
  block = nullptr;
  const std::string subName = CutText(subFileName);
  const std::string bigName = CutText(bigfileName);
  const uint8_t archive = OpenBigfile(bigName);
  if (archive > kBigfileLastHandleCode) LogArchiveOpenError(archive, bigName);
  const uint16_t subFile = OpenSubFile(archive, subName);
  if (subFile == 0) LogSubFileOpenError(subName, bigName);
  const int32_t size = SubFileSize(archive, subFile);
  const bool split = trailer != nullptr;
  // The trailer form keeps room for the trailer in the block, unless there is not even a
  // whole trailer: then the body is empty.
  MemAlloc(block, split && size < kTrailerSize ? 0 : size);
  // Without a block (the memory error is logged) there is nowhere to read to.
  if (block != nullptr) {
    const int32_t bodySize = split ? std::max(size - kTrailerSize, 0) : size;
    if (ReadSubFile(archive, subFile, block, bodySize) != kBigfileOk) {
      LogSubFileReadError(subName, bigName);
    }
    if (split && !ReadTrailer(archive, subFile, trailer)) LogSubFileReadError(subName, bigName);
  }
  CloseSubFile(archive, subFile);
  CloseBigfile(archive);
  return block != nullptr ? size : 0;
}

int32_t LoadSubFile(const std::string& subFileName, const std::string& bigfileName, void*& block) {
  return LoadArchiveMember(subFileName, bigfileName, block, nullptr);
}

int32_t LoadSubFileWithTrailer(const std::string& subFileName, const std::string& bigfileName,
                               void*& block, uint8_t (&trailer)[kTrailerSize]) {
  return LoadArchiveMember(subFileName, bigfileName, block, trailer);
}

}  // namespace zolt
