// The texts that report a file that cannot be opened, read or written, and the entry of a
// file whose contents its loader cannot take.
#pragma once

#include <string>

namespace zolt {

extern const std::string ioErrorTitle;     // "I/O ERROR"
extern const std::string readAccessText;   // five lines, 153 characters
extern const std::string writeAccessText;  // six lines, for the writers of files

// Logs "FILE ERROR" with the message followed by the file's name, cut to 255 characters.
void LogFileError(const std::string& message, const std::string& fileName);

}  // namespace zolt
