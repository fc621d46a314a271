/*
 * Turns the arguments, or the parameter file that a lone argument names, into FrameSettings and
 * ends the run when the values cannot be used. Reading and judging are separate steps: ReadInteger
 * turns bad text into 0 without complaint, and UnusableValueLine later names the first value out
 * of range. A size typed as one word travels between the two steps in sizeInOneWord. SetFrameSize
 * has to follow the last change of the width, because the checks use the column count it derives.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/file_start.h"
#include "app/rain_layout.h"
#include "app/random.h"
#include "core/end_run.h"
#include "core/log.h"

namespace drizel {

constexpr std::array<const char*, 6> kHelpWords = {"?", "h", "help", "/h", "/?", "/help"};

// Value of one digit character in any base up to 16, or 16 when it is no digit.
static int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // 16 is too large for every base used here, so ReadInteger's test against the base rejects it
  // just as it rejects a 9 in octal.
  return 16;
}

static int BaseOfPrefix(char c) {
  switch (c) {
    case '$':
      return 16;
    case '%':
      return 2;
    case '&':
      return 8;
    default:
      return 10;
  }
}

// The sign comes before the base prefix: "-$1F" goes through 1 and 1 * 16 + 15 = 31 to give -31,
// while "$-1F" gives 0 because the minus is then met as a digit.
int32_t ReadInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const int base = i < text.size() ? BaseOfPrefix(text[i]) : 10;
  if (base != 10) ++i;
  // A sign or prefix with no digits after it, such as "-" or "$", ends here.
  if (i == text.size()) return 0;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    // One bad character voids the whole number, even a trailing blank: "12 " gives 0, not 12.
    if (digit >= base) return 0;
    magnitude = magnitude * base + digit;
    // The limit is one above INT32_MAX so that "-2147483648" can be read; the same digits without
    // the minus are refused by the range test after the loop. Testing at each digit also keeps a
    // long text from overflowing the 64-bit magnitude.
    if (magnitude > int64_t{INT32_MAX} + 1) return 0;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}

// One syntax line: the command padded so that its "-->" starts in column 47.
static std::string SyntaxLine(const std::string& command, const std::string& meaning) {
  std::string line = command;
  // This cuts as well as pads, so a command longer than 46 characters would lose its end.
  line.resize(46, ' ');
  return line + "--> " + meaning + "\n";
}

std::string UsageText() {
  // The 50 blanks before "(see readme)" are the 46 of the padded command plus the 4 of "--> ",
  // which puts the text under the meaning above it.
  return "Drizel/2 - OS/2 ZOLT-Demo 2.1 2003-06-16\n"
         "ZOLT-Version : 2.0\n"
         "\n"
         "usage\n"
         "\n" +
         SyntaxLine("DRIZEL [FILENAME]", "loading parameter from file") + std::string(50, ' ') +
         "(see readme)\n" + SyntaxLine("DRIZEL [XSIZE] [YSIZE]", "using XSIZE x YSIZE screen") +
         "\n" + SyntaxLine("DRIZEL [XSIZE] [YSIZE] [MAXSPEED]", "set max scrolling speed") + "\n" +
         SyntaxLine("DRIZEL [XSIZE] [YSIZE] [MAXSPEED] [MINSPEED]", "set min scrolling speed") +
         "\n\n" + SyntaxLine("DRIZEL [h] / [/h] / [?] / [/?] / [help]", "this screen");
}

void ShowUsage() {
  zolt::EndRunAfterOutput(UsageText());
}

bool IsHelpWord(const std::string& argument) {
  for (const char* word : kHelpWords) {
    // Compares the characters, with case: "help" matches but "HELP" does not.
    if (argument == word) return true;
  }
  return false;
}

// The text with every "#" comment removed up to its line's end.
static std::string WithoutComments(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  std::string line;
  while (std::getline(in, line)) {
    // Without a '#', find gives npos and substr keeps the whole line. The line end is put back so
    // that the last word of one line does not run into the first of the next.
    kept += line.substr(0, line.find('#'));
    kept += '\n';
  }
  return kept;
}

// At most the first kParameterFileLimit bytes: a parameter file is a few numbers.
static bool ReadParameterText(const std::string& fileName, std::string& text) {
  return ReadFileStart(fileName, kParameterFileLimit, text);
}

// Values are taken by position, split at any white space, so line breaks carry no meaning. A word
// that is no number still fills its place, as 0. The column count is left as it was, so the caller
// has to run SetFrameSize afterwards.
void LoadParameterFile(const std::string& fileName, FrameSettings& settings) {
  std::string text;
  if (!ReadParameterText(fileName, text)) {
    std::fprintf(stderr, "drizel: cannot read the parameter file \"%s\"; using the defaults\n",
                 fileName.c_str());
    return;
  }
  std::istringstream values(WithoutComments(text));
  std::string word;
  int32_t* const targets[] = {&settings.width, &settings.height, &settings.rate};
  for (int32_t* target : targets) {
    if (!(values >> word)) return;
    *target = ReadInteger(word);
  }
  // The fourth value stands outside the loop because its field is a double and its presence has to
  // be recorded for the check against the frame height.
  if (values >> word) {
    settings.minScrollSpeed = ReadInteger(word);
    settings.minScrollSpeedGiven = true;
  }
}

// The default width of 640 gives 640 / 21 = 30 columns. A width below 21 gives no usable count,
// which is why UnusableValueLine refuses such a width before it works with the columns.
void SetFrameSize(FrameSettings& settings, int32_t width, int32_t height) {
  settings.width = width;
  settings.height = height;
  // Capped before it is narrowed, so that a width whose quotient leaves 16 bits still gives
  // the most columns.
  settings.columnCount =
      static_cast<int16_t>(std::min<int32_t>(width / kColumnSpacing, kMaxColumns));
}

// True for WIDTHxHEIGHT in decimal digits, with an x or X between.
static bool IsSizeInOneWord(const std::string& word) {
  // Only the first x divides the word; a second one, as in "800x600x2", fails the digit test. A
  // missing side, as in "x600", fails as an empty range.
  const std::size_t x = word.find_first_of("xX");
  const auto digits = [&word](std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i) {
      if (word[i] < '0' || word[i] > '9') return false;
    }
    return true;
  };
  return x != std::string::npos && digits(0, x) && digits(x + 1, word.size());
}

void ReadCommandLine(const std::vector<std::string>& arguments, FrameSettings& settings) {
  settings = FrameSettings{};
  if (arguments.size() == 1) {
    if (IsHelpWord(arguments[0])) ShowUsage();
    std::string text;
    // The file is tried first, so a readable file that happens to be named "800x600" is still
    // loaded. The text read here only answers that question; LoadParameterFile reads the file
    // again.
    if (IsSizeInOneWord(arguments[0]) && !ReadParameterText(arguments[0], text)) {
      settings.sizeInOneWord = arguments[0];
    } else {
      LoadParameterFile(arguments[0], settings);
    }
  }
  if (arguments.size() >= 2) {
    // The second argument is looked at first so that the first one overwrites it: "800x600
    // 1024x768" keeps "800x600".
    for (const std::string& value : {arguments[1], arguments[0]}) {
      if (IsSizeInOneWord(value)) settings.sizeInOneWord = value;
    }
    // For a size in one word this gives 0, since x is no digit, but the refusal names the word and
    // not the 0.
    settings.width = ReadInteger(arguments[0]);
    settings.height = ReadInteger(arguments[1]);
  }
  if (arguments.size() >= 3) settings.rate = ReadInteger(arguments[2]);
  if (arguments.size() >= 4) {
    settings.minScrollSpeed = ReadInteger(arguments[3]);
    settings.minScrollSpeedGiven = true;
  }
  SetFrameSize(settings, settings.width, settings.height);
}

// One refusal line: the value, what is wrong with it, and the line end.
static std::string RefusalLine(const char* what, int64_t value, const std::string& limit) {
  return std::string("drizel: ") + what + " " + std::to_string(value) + " " + limit + "\n";
}

std::string UnusableValueLine(const FrameSettings& settings) {
  // Comes before the range checks, which would otherwise pass the untouched defaults or blame a
  // width of 0. "800x600" is answered with "drizel 800 600".
  if (!settings.sizeInOneWord.empty()) {
    const std::string& word = settings.sizeInOneWord;
    const std::size_t x = word.find_first_of("xX");
    return "drizel: \"" + word + "\" is a size in one word; give it as two values: drizel " +
           word.substr(0, x) + " " + word.substr(x + 1) + "\n";
  }
  const int32_t frameWidth = settings.width;
  const int32_t frameHeight = settings.height;
  const int32_t frameRate = settings.rate;
  const int16_t columnCount = settings.columnCount;
  const double minScrollSpeed = settings.minScrollSpeed;
  if (frameWidth < kColumnSpacing) {
    return RefusalLine("frame width", frameWidth,
                       "is below the least width " + std::to_string(kColumnSpacing));
  }
  // Column positions are 16-bit values.
  const double lastColumnX =
      ColumnPosition(columnCount - 1, ColumnSpacing(frameWidth, columnCount));
  if (lastColumnX > INT16_MAX) {
    return RefusalLine("frame width", frameWidth,
                       "puts the last column at x " +
                           std::to_string(static_cast<int64_t>(lastColumnX)) +
                           ", beyond the largest " + std::to_string(INT16_MAX));
  }
  if (frameHeight < kMinHeight) {
    return RefusalLine("frame height", frameHeight,
                       "is below the least height " + std::to_string(kMinHeight));
  }
  // A rate of 0 passes, and so does a rate word that could not be read.
  if (frameRate < 0) return RefusalLine("frame rate", frameRate, "is below 0");
  if (frameRate > kMaxRate) {
    return RefusalLine("frame rate", frameRate,
                       "is above the largest rate " + std::to_string(kMaxRate));
  }
  if (minScrollSpeed < kLowestMinScrollSpeed) {
    return RefusalLine("minimum scroll speed", static_cast<int64_t>(minScrollSpeed),
                       "is below " + std::to_string(kLowestMinScrollSpeed));
  }
  // A given MIN above the frame height asks for columns that leave the frame in one step.
  // The default is not held against a frame lower than it (the smallest frame is 21 x 1):
  // a column's offset is worked below one row in one step, so any speed costs the same.
  if (settings.minScrollSpeedGiven && minScrollSpeed > frameHeight) {
    return RefusalLine("minimum scroll speed", static_cast<int64_t>(minScrollSpeed),
                       "is above the frame height " + std::to_string(frameHeight));
  }
  // Two bytes for each pixel, multiplied in 64 bits: 30000 x 40000 gives 2400000000, which would
  // not fit the 32-bit type of the sides.
  const int64_t bytes = int64_t{frameWidth} * frameHeight * 2;
  if (bytes > INT32_MAX) {
    return RefusalLine("frame byte size", bytes,
                       "does not fit 32 bits (largest " + std::to_string(INT32_MAX) + ")");
  }
  return {};
}

void RefuseUnusableValues(const FrameSettings& settings) {
  const std::string line = UnusableValueLine(settings);
  if (!line.empty()) zolt::EndRun(kUsageExitCode, line + UsageText());
}

void ParseCommandLine(const std::vector<std::string>& arguments, FrameSettings& settings) {
  SeedRandom();
  ReadCommandLine(arguments, settings);
  RefuseUnusableValues(settings);
}

}  // namespace drizel
