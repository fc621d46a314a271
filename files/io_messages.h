// The texts that report a file that cannot be opened, read or written.
#pragma once

#include <string>

namespace zolt {

extern const std::string ioErrorTitle;     // "I/O ERROR"
extern const std::string readAccessText;   // five lines, 153 characters
extern const std::string writeAccessText;  // six lines, for the writers of files

}  // namespace zolt
