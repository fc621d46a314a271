// The rain program's command line, its parameter file and the usage screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/exit_codes.h"

namespace drizel {

extern int32_t frameWidth;       // 640 unless given
extern int32_t frameHeight;      // 480 unless given
extern int32_t frameRate;        // frames per second, 25 unless given
extern int16_t columnCount;      // frameWidth div 21, at most 60
extern double minScrollSpeed;    // lowest column speed in pixels per frame, 10 unless given
extern double scrollSpeedRange;  // speeds lie in [min, min + range)

// A column per this many pixels of frame width: also the narrowest frame that holds one.
constexpr int32_t kColumnSpacing = 21;

// The values the positional arguments give when they are left out, and their limits.
constexpr int32_t kDefaultWidth = 640;
constexpr int32_t kDefaultHeight = 480;
constexpr int32_t kMinHeight = 1;
constexpr int32_t kDefaultRate = 25;
constexpr int32_t kMaxRate = 1000;  // a period below 1 ms cannot be timed
constexpr int32_t kDefaultMinScrollSpeed = 10;
constexpr int32_t kLowestMinScrollSpeed = 1;
constexpr int32_t kScrollSpeedRange = 10;

// Seeds the random generator, reads the arguments (program name excluded) into the values
// above and refuses values the program cannot run with. Does not return after the usage
// screen or a refusal.
void ParseCommandLine(const std::vector<std::string>& arguments);
// The reading part of ParseCommandLine, without the refusal of unusable values.
void ReadCommandLine(const std::vector<std::string>& arguments);
// The line that names the first value the program cannot run with and why, or "" when every
// value can be used.
std::string UnusableValueLine();
// Ends the run with that line and the usage screen when a value cannot be used.
void RefuseUnusableValues();

// Sets frameWidth and frameHeight, and columnCount from the width.
void SetFrameSize(int32_t width, int32_t height);

// Reads up to four values (XSIZE YSIZE MAXSPEED MINSPEED) from the first kParameterFileLimit
// bytes of a regular file; "#" starts a comment. Values not in the file keep what they were.
// Anything that is not a readable regular file keeps them all and says so on standard error.
void LoadParameterFile(const std::string& fileName);
constexpr std::size_t kParameterFileLimit = 64 * 1024;

// Reads a signed 32-bit integer: blanks and tabs, a sign, "$" hex, "%" binary, "&" octal, then
// digits. Anything else, an overflow or an empty text gives 0.
int32_t ReadInteger(const std::string& text);

// True for a word that asks for the usage screen when it is the only argument.
bool IsHelpWord(const std::string& argument);

// The usage screen, line by line.
std::string UsageText();
// Writes the usage screen to standard output and ends the run with exit code 0.
[[noreturn]] void ShowUsage();

// Exit code of a run refused for an unusable value.
constexpr int kUsageExitCode = zolt::platform::ExitCode(zolt::platform::ExitReason::kRefused);

}  // namespace drizel
