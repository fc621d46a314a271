// The library's log files: "ZOLT.LOG" for errors and "ZOLT_BP.LOG" for the back end's values.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

extern const std::string logFileName;         // "ZOLT.LOG"
extern const std::string displayLogFileName;  // "ZOLT_BP.LOG"

// Appends "Error " + title + " " + text + CR LF to "ZOLT.LOG" (title and text cut to 255),
// opening and closing the file for this one entry. Ends the run with 103 when the file cannot
// be opened or created and with 101 when the entry cannot be written completely.
void LogError(const std::string& title, const std::string& text);

// Appends text (cut to 255), one blank, the signed decimal value and CR LF to "ZOLT_BP.LOG".
void LogDisplayValue(const std::string& text, int32_t value);

// True when a file of that name exists; a directory of that name does not count.
bool FileExists(const std::string& fileName);

}  // namespace zolt
