// drizel::LoadParameterFile on arbitrary file bytes: the values it sets must be those of the
// first four words outside "#" comments in the file's first kParameterFileLimit bytes, each read as
// an integer, and every value the file does not give must keep what it held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

namespace zolt::fuzz {

constexpr const char* kParameterFileName = "drizel.par";

// Values the program holds before the file is read; none of them is what a file would give
// by chance.
constexpr int32_t kEarlierWidth = -111;
constexpr int32_t kEarlierHeight = -222;
constexpr int32_t kEarlierRate = -333;
constexpr double kEarlierMinSpeed = -4.5;
constexpr double kEarlierRange = -5.5;
constexpr int16_t kEarlierColumns = -66;

static bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whitespace-separated words of the file, each line taken only up to its first "#".
static std::vector<std::string> WordsOutsideComments(std::string_view file) {
  std::vector<std::string> words;
  bool inComment = false;
  std::string word;
  for (const char c : file) {
    if (c == '\n') inComment = false;
    if (c == '#') inComment = true;
    if (inComment || IsBlank(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

static void FuzzParameterFile(std::string_view file) {
  WriteFile(kParameterFileName, file);
  drizel::FrameSettings settings;
  settings.width = kEarlierWidth;
  settings.height = kEarlierHeight;
  settings.rate = kEarlierRate;
  settings.minScrollSpeed = kEarlierMinSpeed;
  settings.scrollSpeedRange = kEarlierRange;
  settings.columnCount = kEarlierColumns;
  drizel::LoadParameterFile(kParameterFileName, settings);

  // Only the file's first bytes are read.
  const std::vector<std::string> words =
      WordsOutsideComments(file.substr(0, drizel::kParameterFileLimit));
  const auto value = [&words](std::size_t index, int32_t earlier) {
    return index < words.size() ? drizel::ReadInteger(words[index]) : earlier;
  };
  Check(settings.width == value(0, kEarlierWidth), "frameWidth is not the first word");
  Check(settings.height == value(1, kEarlierHeight), "frameHeight is not the second word");
  Check(settings.rate == value(2, kEarlierRate), "frameRate is not the third word");
  const double minSpeed = words.size() > 3 ? drizel::ReadInteger(words[3]) : kEarlierMinSpeed;
  Check(settings.minScrollSpeed == minSpeed, "minScrollSpeed is not the fourth word");
  Check(settings.scrollSpeedRange == kEarlierRange, "scrollSpeedRange changed");
  Check(settings.columnCount == kEarlierColumns, "columnCount changed");
  CheckLog({}, "LoadParameterFile");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzParameterFile)
