#include "files/io_messages.h"

#include "core/log.h"
#include "core/strings.h"

namespace zolt {

// Lines are separated by a single CR, as in every message of the library.
const std::string ioErrorTitle = "I/O ERROR";

const std::string readAccessText =
    "File access denied !  (read or open)\r"
    "\r"
    "POSSIBLE reasons :\r"
    "- The file is missing or write-protected\r"
    "- The file is blocked by windows or another application";

const std::string writeAccessText =
    "File access denied !  (read, open or write)\r"
    "\r"
    "POSSIBLE reasons :\r"
    "- The file is missing or write-protected\r"
    "- The file lies on a CD or another write-protected medium\r"
    "- The file is blocked by windows or another application";

void LogFileError(const std::string& message, const std::string& fileName) {
  LogError("FILE ERROR", CutText(message + fileName));
}

}  // namespace zolt
