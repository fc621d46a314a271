/*
 * Turns the arguments of a screensaver start into a request, and that request with the saved
 * settings into an argument list for the rain program. Settings travel as plain strings whose
 * position alone tells which setting they are. The check of typed settings builds the same
 * argument list and puts it through the option reader, then tests the glyph set and the frame rate
 * itself.
 */
#include "app/windows_saver.h"

#include <cctype>
#include <cstdlib>

#include "app/command_line.h"
#include "app/glyph_sets.h"
#include "app/options.h"

namespace drizel {

namespace {

// The window size that goes before the frame rate on the command line; with a zoom the frame
// takes the size of the screen or the preview, and this size is not used.
constexpr char kWindowWidth[] = "640";
constexpr char kWindowHeight[] = "480";

// Positions in SaverSettingTable and in SaverValues: a row added or moved there needs the same
// change here, or a value ends up behind the wrong option.
enum SettingIndex { kStyle, kColour, kDensity, kSpeed, kZoom, kGlyphs, kFrameRate };

std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for a negative char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A window handle as Windows writes it on the command line: decimal.
std::optional<uint64_t> ReadHandle(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  // Zero is refused like unreadable text, since a request uses 0 for no window.
  return value != 0 ? std::optional<uint64_t>(value) : std::nullopt;
}

// The result refers into `values` or the static defaults, so `values` must outlive it.
const std::string& ValueOr(const SaverValues& values, int index) {
  static const SaverValues defaults = DefaultSaverValues();
  const auto at = static_cast<std::size_t>(index);
  return at < values.size() && !values[at].empty() ? values[at] : defaults[at];
}

}  // namespace

std::optional<SaverRequest> ReadSaverArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return SaverRequest{};
  const std::string first = Lower(arguments[0]);
  if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) return std::nullopt;
  const char letter = first[1];
  // The window may follow after a colon or as the next argument.
  std::string handle;
  // "/p:123" leaves "123" after the colon, "/p 123" takes the second argument, and "/px" is
  // refused.
  if (first.size() > 2) {
    if (first[2] != ':') return std::nullopt;
    handle = first.substr(3);
  } else if (arguments.size() > 1) {
    handle = arguments[1];
  }
  switch (letter) {
    case 's':
      return SaverRequest{SaverMode::kFullScreen, 0};
    case 'c':
      // A missing or unreadable handle still opens the dialog, without an owner, whereas a preview
      // cannot do without its window.
      return SaverRequest{SaverMode::kSettings, ReadHandle(handle).value_or(0)};
    case 'p': {
      const std::optional<uint64_t> window = ReadHandle(handle);
      if (!window) return std::nullopt;
      return SaverRequest{SaverMode::kPreview, *window};
    }
    default:
      return std::nullopt;
  }
}

const std::vector<SaverSetting>& SaverSettingTable() {
  static const std::vector<SaverSetting> table = {
      {"style", "Style", {"runs", "trails", "grid"}, false},
      {"colour", "Colour", {"green", "amber", "blue", "red", "white", "cyan"}, true},
      {"density", "Density (percent, empty: the style's own)", {"", "30", "60", "100"}, true},
      {"speed", "Speed (rows per second, SLOW:FAST)", {"", "2:6", "4:12", "8:24"}, true},
      {"zoom", "Zoom", {"auto", "1", "2", "3", "4"}, true},
      {"glyphs", "Glyph set", {"drizel", "binary", "hex", "decimal", "latin", "dna"}, true},
      {"rate", "Frames per second", {"25", "30", "50", "60"}, true},
  };
  return table;
}

SaverValues DefaultSaverValues() {
  SaverValues values;
  // For density and speed the first choice is empty, which later leaves their options out.
  for (const SaverSetting& setting : SaverSettingTable()) values.push_back(setting.choices[0]);
  return values;
}

std::vector<std::string> SaverCommandLine(const SaverValues& values, const SaverRequest& request) {
  std::vector<std::string> line;
  if (request.mode == SaverMode::kPreview) {
    line = {"--window-id", std::to_string(request.window)};
  } else {
    line = {"--fullscreen", "--no-welcome"};
  }
  line.insert(line.end(), {"--style", ValueOr(values, kStyle), "--colour", ValueOr(values, kColour),
                           "--zoom", ValueOr(values, kZoom), "--glyphs", ValueOr(values, kGlyphs)});
  if (!ValueOr(values, kDensity).empty())
    line.insert(line.end(), {"--density", ValueOr(values, kDensity)});
  if (!ValueOr(values, kSpeed).empty())
    line.insert(line.end(), {"--speed", ValueOr(values, kSpeed)});
  // The size and rate are positional, so they follow the "--" that ends the options.
  line.insert(line.end(), {"--", kWindowWidth, kWindowHeight, ValueOr(values, kFrameRate)});
  return line;
}

std::string SaverValuesProblem(const SaverValues& values) {
  Options options;
  std::vector<std::string> positional;
  std::string error;
  // Full screen serves for the check because it needs no window handle.
  const std::vector<std::string> line =
      SaverCommandLine(values, SaverRequest{SaverMode::kFullScreen, 0});
  if (ReadOptions(line, options, positional, error) == OptionRequest::kRefused) return error;
  // A set that the program does not have would refuse every run only when it starts.
  const std::string& glyphs = ValueOr(values, kGlyphs);
  // Only text that counts as a set name is looked up; other text passes here.
  if (IsGlyphSetName(glyphs) && FindGlyphSetSource(glyphs) == nullptr) {
    return "glyph set \"" + glyphs + "\": one of " + GlyphSetList() + ", or a glyph file";
  }
  // The frame rate: a whole decimal number the program takes as its RATE.
  const std::string& rate = ValueOr(values, kFrameRate);
  char* end = nullptr;
  const long number = std::strtol(rate.c_str(), &end, 10);
  // Text without digits leaves `end` at the start, and "25x" leaves it at the x; both are refused.
  if (end == rate.c_str() || *end != '\0' || number < 0 || number > kMaxRate) {
    return "frames per second \"" + rate + "\": a whole number from 0 to " +
           std::to_string(kMaxRate);
  }
  return "";
}

}  // namespace drizel
