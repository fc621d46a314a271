/*
 * Words an I/O failure from its exit code and file name, then leaves printing and ending to
 * EndRun.
 */
#include "core/io_error.h"

#include "core/end_run.h"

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
    // Any other code still ends the run; its number appears in the line.
    default:
      return "I/O error";
  }
}

void EndRunWithIoError(int32_t code, const std::string& fileName, const std::string& note) {
  // "; " goes in only before a note, so without one the line ends at the bracket.
  EndRun(code, std::string("zolt: ") + DescribeIoError(code) + " on \"" + fileName +
                   "\" (exit code " + std::to_string(code) + ")" + (note.empty() ? "" : "; ") +
                   note + "\n");
}

}  // namespace zolt
