// The library's log files: "ZOLT.LOG" for errors and "ZOLT_BP.LOG" for the back end's values.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

extern const std::string logFileName;         // "ZOLT.LOG"
extern const std::string displayLogFileName;  // "ZOLT_BP.LOG"

// Where LogError appends its entries: logFileName in the current directory unless another
// path was set. A folder of the path that does not exist yet is made, for the user alone,
// when the first entry needs it.
void SetLogPath(const std::string& path);
const std::string& LogPath();

// Appends "Error " + title + " " + text + CR LF to the log (title and text cut to 255),
// opening and closing the file for this one entry. Ends the run with 103 when the file cannot
// be opened or created (a name that is not a regular file, a link, and a file in a folder of
// another user's count as ones that cannot be opened) and with 101 when the entry cannot be
// written completely (the file-size limit included); either way the entry goes to standard
// error first, the last line says why, and a write that stopped part way is cut back off the
// file.
void LogError(const std::string& title, const std::string& text);
// The entry of a failure that ends the run right after: logged as LogError logs it, but when
// the log cannot take it, the entry goes to standard error and the call returns, so that the
// run ends with the exit code and the line of that failure rather than of the log's.
void LogErrorBeforeEnd(const std::string& title, const std::string& text);

// Appends text (cut to 255), one blank, the signed decimal value and CR LF to "ZOLT_BP.LOG".
void LogDisplayValue(const std::string& text, int32_t value);

// True when a file of that name exists; a directory of that name does not count.
bool FileExists(const std::string& fileName);
// True when the name is a regular file (links followed): not a directory, FIFO, device or
// socket, any of which could block an open or deliver bytes without end.
bool IsRegularFile(const std::string& fileName);

}  // namespace zolt
