#include "core/io_error.h"

#include <cstdio>
#include <cstdlib>

namespace zolt {

static const char* DescribeIoError(int32_t code) {
  switch (code) {
    case kDiskReadError:
      return "disk read error";
    case kDiskWriteError:
      return "disk write error";
    case kFileNotOpen:
      return "file not open";
    case kNoMessageQueue:
      return "no message queue";
    default:
      return "I/O error";
  }
}

void EndRunWithIoError(int32_t code, const std::string& fileName) {
  EndRunWithIoError(code, fileName, "");
}

void EndRunWithIoError(int32_t code, const std::string& fileName, const std::string& note) {
  std::fflush(stdout);
  std::fprintf(stderr, "zolt: %s on \"%s\" (exit code %d)%s%s\n", DescribeIoError(code),
               fileName.c_str(), static_cast<int>(code), note.empty() ? "" : "; ", note.c_str());
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace zolt
