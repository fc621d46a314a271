#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/command_line.h"
#include "app/drizel.h"
#include "app/glyph_sets.h"
#include "app/grid.h"
#include "app/trails.h"
#include "core/end_run.h"
#include "core/version.h"

namespace drizel {

namespace {

// The release's version, from the build (the CMake project's).
constexpr char kProgramVersion[] = DRIZEL_VERSION;

// A word that an option takes as its value, and what it stands for.
template <typename T>
struct Named {
  const char* name;
  T value;
};
constexpr Named<uint32_t> kNamedColours[] = {
    {"green", kSheetGreen}, {"amber", 0xFFB000}, {"blue", 0x4080FF},
    {"red", 0xFF2020},      {"white", 0xFFFFFF}, {"cyan", 0x00FFFF},
};
constexpr Named<Aspect> kAspects[] = {{"keep", Aspect::kKeep}, {"stretch", Aspect::kStretch}};
constexpr Named<RainStyle> kStyles[] = {
    {"runs", RainStyle::kRuns}, {"trails", RainStyle::kTrails}, {"grid", RainStyle::kGrid}};

// Sets `value` to what `text` stands for in the table; false when it is no word of it.
template <typename T, std::size_t N>
bool ReadName(const std::string& text, const Named<T> (&table)[N], T& value) {
  for (const Named<T>& entry : table) {
    if (text == entry.name) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// An option is "-" followed by a letter or by "-": "-5", "-$10" and "-" stay values.
bool LooksLikeOption(const std::string& argument) {
  return argument.size() >= 2 && argument[0] == '-' &&
         (argument[1] == '-' || std::isalpha(static_cast<unsigned char>(argument[1])) != 0);
}

// Reads all of `text` as a number in `base`; false on anything else, or an overflow.
bool ReadWhole(const std::string& text, int base, uint64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, fault] = std::from_chars(first, last, value, base);
  return fault == std::errc() && end == last && first != last;
}

// A decimal whole number from `least` to `most`.
bool ReadWholeIn(const std::string& text, int32_t least, int32_t most, int32_t& result) {
  uint64_t value = 0;
  if (!ReadWhole(text, 10, value) || value < static_cast<uint64_t>(least) ||
      value > static_cast<uint64_t>(most)) {
    return false;
  }
  result = static_cast<int32_t>(value);
  return true;
}

bool ReadZoom(const std::string& text, int32_t& zoom) {
  if (text == "auto") {
    zoom = kAutoZoom;
    return true;
  }
  return ReadWholeIn(text, kMinZoom, kMaxZoom, zoom);
}

// A decimal number of digits with at most one '.', no sign and no exponent.
bool ReadDecimal(const std::string& text, double& value) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
      text.find('.') != text.rfind('.') || text == ".") {
    return false;
  }
  // strtod rather than from_chars, which not every C++ library reads floating point with.
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno != ERANGE && end == text.c_str() + text.size();
}

// The number as the help text shows it: "0.1", "100".
std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

uint32_t ModeBit(WindowMode mode) {
  return 1u << static_cast<uint32_t>(mode);
}

void SetMode(Options& found, WindowMode mode) {
  found.mode = mode;
  found.modeGiven = true;
  found.modesGiven |= ModeBit(mode);
}

// "0x" and the id in hexadecimal, as X tools show window ids.
std::string HexWindowId(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(id));
  return text;
}

// The options that ask for two places to draw in at once, which cannot both be had: a window
// of the program's own and another program's window or the root window, or two different
// windows of another program. "" when there are none.
std::string ContradictionIn(const Options& found) {
  // The terminal is drawn in instead of any window.
  constexpr std::pair<WindowMode, const char*> kModeOptions[] = {
      {WindowMode::kFullScreen, "--fullscreen"},
      {WindowMode::kWindow, "--window"},
      {WindowMode::kEmbedded, "--window-id"},
      {WindowMode::kRoot, "--root"}};
  for (const auto& [mode, name] : kModeOptions) {
    if (found.terminal && (found.modesGiven & ModeBit(mode)) != 0) {
      return std::string("--terminal and ") + name + " contradict each other";
    }
  }
  if (found.terminal && (found.depth || found.glow)) {
    return std::string(found.depth ? "--depth" : "--glow") +
           " draws in a window only, not with --terminal";
  }
  const bool window = (found.modesGiven & ModeBit(WindowMode::kWindow)) != 0;
  if (window && (found.modesGiven & ModeBit(WindowMode::kRoot)) != 0) {
    return "--window and --root contradict each other";
  }
  if (window && (found.modesGiven & ModeBit(WindowMode::kEmbedded)) != 0) {
    return "--window and --window-id contradict each other";
  }
  if (found.otherWindowId != 0) {
    return "--window-id " + HexWindowId(found.windowId) + " and --window-id " +
           HexWindowId(found.otherWindowId) + " contradict each other";
  }
  return "";
}

// What a mode option sets.
template <WindowMode mode>
bool SetMode(const std::string&, Options& found) {
  SetMode(found, mode);
  return true;
}

std::string Range(int32_t least, int32_t most) {
  return "from " + std::to_string(least) + " to " + std::to_string(most);
}

constexpr char kEndOfOptions[] = "--";
// What --window-id and XSCREENSAVER_WINDOW take.
constexpr char kWindowIdForm[] = "a window id, decimal or 0x hexadecimal";

// The help text's option column: the option and its value, then the help from this column.
constexpr std::size_t kHelpColumn = 22;

// To add an option, add its row here where the help text should list it (the settings come
// before -h): its name, a second spelling or nullptr, its value as the help shows it or
// nullptr for a flag, what a bad value should be, its help lines (at most kHelpTextWidth
// wide with the option column), and a function that sets the field of Options it stands
// for, returning false for a bad value; limits come from their named constants. Then
// describe it in man/drizel.1 (a test fails until the page has it) and add a case to
// tests/app/options_test.cpp.
const std::vector<OptionRow>& Rows() {
  static const std::vector<OptionRow> rows = {
      {"--fullscreen", nullptr, nullptr, "", "cover the whole screen (the default)",
       SetMode<WindowMode::kFullScreen>, OptionRequest::kRun},
      {"--window", nullptr, nullptr, "", "a sizeable window of the frame's size instead",
       SetMode<WindowMode::kWindow>, OptionRequest::kRun},
      {"--window-id", nullptr, "ID", kWindowIdForm,
       "draw into the existing X window ID (decimal or 0x hex),\n"
       "as a screensaver does; no Welcome box, no beep, the frame\n"
       "follows the window's size; SIGTERM ends the run cleanly,\n"
       "then the program by that signal",
       [](const std::string& value, Options& found) {
         uint32_t id = 0;
         if (!ReadWindowId(value, id)) return false;
         const bool given = (found.modesGiven & ModeBit(WindowMode::kEmbedded)) != 0;
         if (given && id != found.windowId && found.otherWindowId == 0) found.otherWindowId = id;
         if (!given) found.windowId = id;
         SetMode(found, WindowMode::kEmbedded);
         return true;
       },
       OptionRequest::kRun},
      {"--root", nullptr, nullptr, "",
       "the same in the screen's root window (the one that\n"
       "XSCREENSAVER_WINDOW names, when set)",
       SetMode<WindowMode::kRoot>, OptionRequest::kRun},
      {"--no-welcome", nullptr, nullptr, "", "start without the Welcome box",
       [](const std::string&, Options& found) {
         found.welcome = false;
         return true;
       },
       OptionRequest::kRun},
      {"--until-input", nullptr, nullptr, "",
       "end the run at the first key, click or pointer move\n"
       "over the rain (an idle daemon's saver), without the\n"
       "Welcome box",
       [](const std::string&, Options& found) {
         found.untilInput = true;
         return true;
       },
       OptionRequest::kRun},
      {"--zoom", nullptr, "N|auto", "a whole number " + Range(kMinZoom, kMaxZoom) + " or auto",
       "frame = window or screen size / N (N " + Range(kMinZoom, kMaxZoom) +
           "), shown\n"
           "N times enlarged with crisp square pixels; the positional\n"
           "XSIZE YSIZE then give only the window's size; auto: N is\n"
           "the height / 540, rounded (the default of --window-id,\n"
           "--root and XSCREENSAVER_WINDOW)",
       [](const std::string& value, Options& found) { return ReadZoom(value, found.zoom); },
       OptionRequest::kRun},
      {"--aspect", nullptr, "keep", "keep or stretch",
       "keep the frame's shape, with black bars (default stretch)",
       [](const std::string& value, Options& found) {
         return ReadName(value, kAspects, found.aspect);
       },
       OptionRequest::kRun},
      {"--colour", nullptr, "COLOUR", "green, amber, blue, red, white, cyan or #RRGGBB",
       "glyph colour: green (default), amber, blue, red, white,\n"
       "cyan or #RRGGBB; also spelt --color",
       [](const std::string& value, Options& found) {
         if (!ReadColour(value, found.colour)) return false;
         found.recolour = found.colour != kSheetGreen;
         return true;
       },
       OptionRequest::kRun},
      {"--glyphs", nullptr, "SET|FILE", "a glyph set or a glyph file",
       "a glyph set: " + GlyphSetList() +
           " (the\n"
           "program's own), from glyphs/SET.pcx; or your own glyphs\n"
           "(a name with a '/' or a '.'): a 24-bit PCX sheet of\n"
           "10 x 10 cells like letters4.pcx, or a text source (see\n"
           "drizel(1))",
       [](const std::string& value, Options& found) {
         found.glyphFile = value;
         return !value.empty();
       },
       OptionRequest::kRun},
      {"--style", nullptr, "STYLE", "runs, trails or grid",
       "runs (the default: every cell lit, runs that brighten\n"
       "upwards), trails (streams with a bright head and a tail\n"
       "that fades to black, black gaps between them) or grid\n"
       "(glyphs stand still while bright heads write down through\n"
       "them, their tails fading to black)",
       [](const std::string& value, Options& found) {
         return ReadName(value, kStyles, found.style);
       },
       OptionRequest::kRun},
      {"--density", nullptr, "PERCENT", "a whole number " + Range(kMinDensity, kMaxDensity),
       "the share of the cells in streams with trails and grid\n"
       "(default " +
           std::to_string(kDefaultTrailsDensity) +
           "), of the columns shown with runs (default all)",
       [](const std::string& value, Options& found) {
         return ReadWholeIn(value, kMinDensity, kMaxDensity, found.density);
       },
       OptionRequest::kRun},
      {"--speed", nullptr, "SLOW:FAST",
       "SLOW:FAST, rows per second from " + Number(kMinRowSpeed) + " to " + Number(kMaxRowSpeed) +
           ", SLOW at most FAST",
       "column speeds in rows per second (as 4:12), the same at\n"
       "any frame rate, in place of MIN's pixels per frame",
       [](const std::string& value, Options& found) {
         return ReadRowSpeeds(value, found.slowestRows, found.fastestRows);
       },
       OptionRequest::kRun},
      {"--changes", nullptr, "N", "a whole number " + Range(0, kMaxChanges),
       "glyph changes per lit cell per minute with trails and grid\n"
       "(default " +
           std::to_string(kTrailsChanges) + " and " + std::to_string(kGridChanges) +
           "; 0: glyphs never change in place)",
       [](const std::string& value, Options& found) {
         return ReadWholeIn(value, 0, kMaxChanges, found.changes);
       },
       OptionRequest::kRun},
      {"--depth", nullptr, nullptr, "",
       "columns at two depths: far ones smaller, dimmer, slower,\n"
       "behind the near ones",
       [](const std::string&, Options& found) {
         found.depth = true;
         return true;
       },
       OptionRequest::kRun},
      {"--glow", nullptr, nullptr, "", "a soft halo in the glyphs' colour round bright glyphs",
       [](const std::string&, Options& found) {
         found.glow = true;
         return true;
       },
       OptionRequest::kRun},
      {"--no-glow", nullptr, nullptr, "", "no halo (the default; undoes an earlier --glow)",
       [](const std::string&, Options& found) {
         found.glow = false;
         return true;
       },
       OptionRequest::kRun},
      {"--rate", nullptr, "RATE", "a whole number " + Range(0, kMaxRate),
       "frames per second, in place of the positional RATE (as\n"
       "a screensaver's settings give it)",
       [](const std::string& value, Options& found) {
         return ReadWholeIn(value, 0, kMaxRate, found.rate);
       },
       OptionRequest::kRun},
      {"--fps", nullptr, nullptr, "", "show the frames per second of the last second, top left",
       [](const std::string&, Options& found) {
         found.showFrameRate = true;
         return true;
       },
       OptionRequest::kRun},
      {"--terminal", nullptr, nullptr, "",
       "draw the rain as characters in the terminal it runs in,\n"
       "not in a window; Escape or Ctrl-C ends it",
       [](const std::string&, Options& found) {
         found.terminal = true;
         return true;
       },
       OptionRequest::kRun},
      {"--terminal-colours", nullptr, "24|256|16", "24, 256 or 16",
       "the colours of the terminal (default: 24-bit when\n"
       "COLORTERM says truecolor or 24bit, else 256 when TERM\n"
       "names a 256-colour terminal, else 16)",
       [](const std::string& value, Options& found) {
         if (value != "24" && value != "256" && value != "16") return false;
         found.terminalColours = std::stoi(value);
         return true;
       },
       OptionRequest::kRun},
      {"--help", "-h", nullptr, "", "this help", nullptr, OptionRequest::kHelp},
      {"--version", nullptr, nullptr, "", "program and library versions", nullptr,
       OptionRequest::kVersion},
      {kEndOfOptions, nullptr, nullptr, "", "everything after it is a positional value", nullptr,
       OptionRequest::kRun},
  };
  return rows;
}

// Spellings that stand for an option without a line of their own in the help text.
constexpr Named<const char*> kOtherSpellings[] = {{"--color", "--colour"},
                                                  {"--terminal-colors", "--terminal-colours"}};

const OptionRow* FindRow(const std::string& option) {
  const char* name = option.c_str();
  for (const Named<const char*>& spelling : kOtherSpellings) {
    if (option == spelling.name) name = spelling.value;
  }
  for (const OptionRow& row : Rows()) {
    if (std::strcmp(name, row.name) == 0 || (row.alias != nullptr && option == row.alias)) {
      return &row;
    }
  }
  return nullptr;
}

// The edits (a letter left out, added, changed, or two neighbours swapped) that make `from`
// into `to`.
std::size_t EditDistance(const std::string& from, const std::string& to) {
  const std::size_t columns = to.size() + 1;
  std::vector<std::size_t> d((from.size() + 1) * columns);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i <= from.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= to.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t change = from[i - 1] == to[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  return at(from.size(), to.size());
}

// The real option that a misspelt `option` most likely meant: the one it begins (of three
// letters or more, when it begins only one), else the nearest within two edits and a third
// of the option's letters; "" when none is that near.
// The option without its leading dashes.
std::string Undashed(const std::string& option) {
  const std::size_t first = option.find_first_not_of('-');
  return first == std::string::npos ? "" : option.substr(first);
}

std::string NearestOption(const std::string& option) {
  const std::string letters = Undashed(option);
  if (letters.empty()) return "";
  std::string begun;
  int begunCount = 0;
  std::string nearest;
  std::size_t nearestEdits = 3;
  for (const OptionRow& row : Rows()) {
    const std::string name = row.name;
    const std::string nameLetters = Undashed(name);
    if (nameLetters.empty()) continue;
    if (letters.size() >= 3 && StartsWith(nameLetters, letters)) {
      begun = name;
      ++begunCount;
    }
    const std::size_t edits = EditDistance(letters, nameLetters);
    if (edits < nearestEdits && edits * 3 <= nameLetters.size()) {
      nearest = name;
      nearestEdits = edits;
    }
  }
  return begunCount == 1 ? begun : nearest;
}

// The option column of a row: "  -h, --help" or "  --zoom N".
std::string OptionLabel(const OptionRow& row) {
  std::string label = "  ";
  if (row.alias != nullptr) label += std::string(row.alias) + ", ";
  label += row.name;
  if (row.valueName != nullptr) label += std::string(" ") + row.valueName;
  return label;
}

// A row's lines of the help text: the help beside the option column, or below it when the
// column is too narrow for the option.
std::string HelpLines(const OptionRow& row) {
  std::string text = OptionLabel(row);
  if (text.size() + 1 > kHelpColumn) text += "\n";
  std::size_t lineStart = 0;
  while (lineStart <= row.help.size()) {
    std::size_t lineEnd = row.help.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = row.help.size();
    const std::size_t indent = kHelpColumn - (text.size() - (text.rfind('\n') + 1));
    text.append(indent, ' ');
    text.append(row.help, lineStart, lineEnd - lineStart);
    text += "\n";
    lineStart = lineEnd + 1;
  }
  return text;
}

std::string BadValue(const std::string& option, const std::string& value,
                     const std::string& wanted) {
  return "bad value \"" + value + "\" for " + option + " (" + wanted + ")";
}

}  // namespace

bool ReadWindowId(const std::string& text, uint32_t& id) {
  uint64_t value = 0;
  const bool hex = StartsWith(text, "0x") || StartsWith(text, "0X");
  if (!ReadWhole(hex ? text.substr(2) : text, hex ? 16 : 10, value)) return false;
  if (value == 0 || value > UINT32_MAX) return false;
  id = static_cast<uint32_t>(value);
  return true;
}

bool ReadColour(const std::string& text, uint32_t& rgb) {
  if (ReadName(text, kNamedColours, rgb)) return true;
  uint64_t value = 0;
  if (text.size() != 7 || text[0] != '#' || text[1] == '+' || text[1] == '-' ||
      !ReadWhole(text.substr(1), 16, value)) {
    return false;
  }
  rgb = static_cast<uint32_t>(value);
  return true;
}

bool ReadRowSpeeds(const std::string& text, double& slowest, double& fastest) {
  const std::size_t colon = text.find(':');
  double slow = 0.0, fast = 0.0;
  if (colon == std::string::npos || !ReadDecimal(text.substr(0, colon), slow) ||
      !ReadDecimal(text.substr(colon + 1), fast) || slow < kMinRowSpeed || fast > kMaxRowSpeed ||
      slow > fast) {
    return false;
  }
  slowest = slow;
  fastest = fast;
  return true;
}

const std::vector<OptionRow>& OptionTable() {
  return Rows();
}

OptionRequest ReadOptions(const std::vector<std::string>& arguments, Options& found,
                          std::vector<std::string>& positional, std::string& error) {
  positional.clear();
  OptionRequest request = OptionRequest::kRun;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kEndOfOptions) {
      positional.insert(positional.end(), arguments.begin() + i + 1, arguments.end());
      break;
    }
    if (!LooksLikeOption(argument)) {
      positional.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string option = argument.substr(0, equals);
    const OptionRow* row = FindRow(option);
    const bool takesValue = row != nullptr && row->valueName != nullptr;
    if (row == nullptr || (row->apply == nullptr && row->request == OptionRequest::kRun) ||
        (!takesValue && equals != std::string::npos)) {
      error = "unknown option \"" + argument + "\"";
      const std::string nearest = row == nullptr ? NearestOption(option) : "";
      if (!nearest.empty()) error += " (did you mean " + nearest + "?)";
      return OptionRequest::kRefused;
    }
    if (row->request != OptionRequest::kRun) {
      // --help wins over --version, wherever each stands.
      if (row->request == OptionRequest::kHelp || request == OptionRequest::kRun) {
        request = row->request;
      }
      continue;
    }
    std::string value;
    if (takesValue) {
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        error = "option " + option + " needs a value";
        return OptionRequest::kRefused;
      }
    }
    if (!row->apply(value, found)) {
      error = BadValue(option, value, row->wanted);
      return OptionRequest::kRefused;
    }
  }
  if (request == OptionRequest::kRun) {
    error = ContradictionIn(found);
    if (!error.empty()) return OptionRequest::kRefused;
  }
  return request;
}

OptionRequest ApplyEnvironment(const char* saverWindow, Options& found, std::string& error) {
  // The root window that the screensaver shows its programs in is the window it names.
  // A rain drawn in the terminal draws in no window.
  const bool useIt = !found.terminal && (!found.modeGiven || found.mode == WindowMode::kRoot);
  // An exported but empty variable names no window: it counts as unset.
  if (saverWindow == nullptr || saverWindow[0] == '\0' || !useIt) return OptionRequest::kRun;
  if (!ReadWindowId(saverWindow, found.windowId)) {
    error = BadValue("XSCREENSAVER_WINDOW", saverWindow, kWindowIdForm);
    return OptionRequest::kRefused;
  }
  found.mode = WindowMode::kEmbedded;
  return OptionRequest::kRun;
}

// `text` broken into lines at its blanks, each line as long as fits in `width`.
static std::string Wrapped(const std::string& text, std::size_t width) {
  std::string wrapped;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t wordLength = end - start;
    if (lineLength > 0 && lineLength + 1 + wordLength > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped.append(text, start, wordLength);
    lineLength += wordLength;
    start = end + 1;
  }
  return wrapped + "\n";
}

// The help text's paragraph of the exit codes.
static std::string ExitCodesHelp() {
  std::string text = "Exit codes:";
  const char* separator = " ";
  for (const zolt::platform::ExitCodeRow& row : zolt::platform::kExitCodes) {
    text += separator + std::to_string(row.code) + " " + row.meaning;
    separator = "; ";
  }
  return Wrapped(text + ".", kHelpTextWidth);
}

// The help text's lines for the option table.
static std::string OptionsHelp() {
  std::string text;
  for (const OptionRow& row : Rows()) text += HelpLines(row);
  return text;
}

std::string HelpText() {
  return std::string(
             "Usage: drizel [OPTION]... [XSIZE YSIZE [RATE [MIN]]]\n"
             "       drizel [OPTION]... FILENAME\n"
             "A falling-glyph rain, full screen unless an option says otherwise.\n") +
         "\n"
         "  XSIZE YSIZE   frame size in pixels (default " +
         std::to_string(kDefaultWidth) + " " + std::to_string(kDefaultHeight) +
         "); the frame is scaled to\n"
         "                the window or screen\n"
         "  RATE          frames per second (default " +
         std::to_string(kDefaultRate) + "; 0 = as fast as it goes; at most\n                " +
         std::to_string(kMaxRate) +
         "). The usage screen calls it MAXSPEED.\n"
         "  MIN           slowest column speed in pixels per frame (default " +
         std::to_string(kDefaultMinScrollSpeed) +
         "); speeds lie\n"
         "                between MIN and MIN + " +
         std::to_string(kScrollSpeedRange) +
         "\n"
         "  FILENAME      a text file holding XSIZE YSIZE RATE MIN, separated by blanks or\n"
         "                line ends; '#' starts a comment. Values it does not give keep\n"
         "                their defaults.\n"
         "Numbers are decimal, or hexadecimal after '$', binary after '%', octal after '&'\n"
         "(quote them in a shell: drizel '$280' '$1E0'). A number with any other character\n"
         "in it reads as 0. h, ?, help, /h, /? and /help print the old usage screen.\n"
         "\n"
         "Options:\n" +
         OptionsHelp() +
         "An option's value may also follow an '=' (--zoom=2).\n"
         "\n"
         "Keys: Q beep, and pacing on at " +
         std::to_string(kKeyFrameRate) +
         " frames per second; W pacing off;\n"
         "E switch between timer and polled pacing; F11 or Alt+Return switch between\n"
         "window and full screen; Escape (or closing the window) ends the run.\n"
         "\n"
         "Files: letters4.pcx, Fonts.fnt, Arrow.spr and glyphs/SET.pcx are looked for in\n"
         "the current directory, then in $DRIZEL_DATA_DIR, then in share/drizel/ beside the\n"
         "installed program. Errors are appended to ZOLT.LOG in the current directory;\n"
         "in a window of another program (a screensaver's) to drizel/ZOLT.LOG under\n"
         "$XDG_STATE_HOME (~/.local/state when unset), and to $DRIZEL_LOG when set.\n"
         "\n"
         "Environment:\n"
         "  DRIZEL_DATA_DIR       a folder holding the program's files\n"
         "  DRIZEL_LOG            the log file, in every mode\n"
         "  ZOLT_PRESENT          texture or surface: how frames reach the screen\n"
         "  ZOLT_SCALE            linear or nearest: how frames are scaled\n"
         "  ZOLT_CPU_PATH         plain, sse2 or avx2: the widest vector instructions used\n"
         "  XSCREENSAVER_WINDOW   a window id to draw into (as --window-id) without a\n"
         "                        window option or with --root\n"
         "\n" +
         ExitCodesHelp();
}

std::string VersionText() {
  return std::string("drizel ") + kProgramVersion + "\nzolt " + zolt::kLibraryVersion + "\n";
}

std::vector<std::string> TakeOptions(const std::vector<std::string>& arguments, Options& taken) {
  std::vector<std::string> positional;
  std::string error;
  Options found;
  OptionRequest request = ReadOptions(arguments, found, positional, error);
  if (request == OptionRequest::kRun) {
    request = ApplyEnvironment(std::getenv("XSCREENSAVER_WINDOW"), found, error);
  }
  switch (request) {
    case OptionRequest::kHelp:
      zolt::EndRunAfterOutput(HelpText());
    case OptionRequest::kVersion:
      zolt::EndRunAfterOutput(VersionText());
    case OptionRequest::kRefused:
      zolt::EndRun(kUsageExitCode, "drizel: " + error + "; see drizel --help\n");
    case OptionRequest::kRun:
      break;
  }
  taken = std::move(found);
  return positional;
}

}  // namespace drizel
