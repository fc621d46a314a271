// The rain program's command line, its parameter file and the usage screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/exit_codes.h"

namespace drizel {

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

// What the positional values and the parameter file set: the frame, its rate and the speeds.
struct FrameSettings {
  int32_t width = kDefaultWidth;
  int32_t height = kDefaultHeight;
  int32_t rate = kDefaultRate;                           // frames per second
  int16_t columnCount = kDefaultWidth / kColumnSpacing;  // width div 21, at most 60
  double minScrollSpeed = kDefaultMinScrollSpeed;        // lowest column speed, pixels per frame
  double scrollSpeedRange = kScrollSpeedRange;           // speeds lie in [min, min + range)
  bool minScrollSpeedGiven = false;  // MIN came from the command line or the parameter file
  // A frame size written as one word ("800x600") where a value or a parameter file was
  // expected, which the run is refused for; "" when there is none.
  std::string sizeInOneWord;
};

// Seeds the random generator, reads the arguments (program name excluded) into `settings`
// and refuses values the program cannot run with. Does not return after the usage screen or
// a refusal.
void ParseCommandLine(const std::vector<std::string>& arguments, FrameSettings& settings);
// The reading part of ParseCommandLine, without the refusal of unusable values: `settings`
// starts from the defaults. A lone argument such as "800x600" that is no readable file is
// kept as sizeInOneWord rather than read as a parameter file.
void ReadCommandLine(const std::vector<std::string>& arguments, FrameSettings& settings);
// The line that names the first value the program cannot run with and why, or "" when every
// value can be used.
std::string UnusableValueLine(const FrameSettings& settings);
// Ends the run with that line and the usage screen when a value cannot be used.
void RefuseUnusableValues(const FrameSettings& settings);

// Sets the width and height, and the column count from the width.
void SetFrameSize(FrameSettings& settings, int32_t width, int32_t height);

// Reads up to four values (XSIZE YSIZE MAXSPEED MINSPEED) from the first kParameterFileLimit
// bytes of a regular file; "#" starts a comment. Values not in the file keep what they were.
// Anything that is not a readable regular file keeps them all and says so on standard error.
void LoadParameterFile(const std::string& fileName, FrameSettings& settings);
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
