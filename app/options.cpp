#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "app/command_line.h"
#include "core/end_run.h"
#include "core/version.h"

namespace drizel {

Options options;

namespace {

constexpr char kProgramVersion[] = "2.1";

struct NamedColour {
  const char* name;
  uint32_t rgb;
};
constexpr NamedColour kNamedColours[] = {
    {"green", kSheetGreen}, {"amber", 0xFFB000}, {"blue", 0x4080FF},
    {"red", 0xFF2020},      {"white", 0xFFFFFF}, {"cyan", 0x00FFFF},
};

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

bool ReadZoom(const std::string& text, int32_t& zoom) {
  uint64_t value = 0;
  if (!ReadWhole(text, 10, value) || value < kMinZoom || value > kMaxZoom) return false;
  zoom = static_cast<int32_t>(value);
  return true;
}

bool ReadAspect(const std::string& text, Aspect& aspect) {
  if (text == "keep") {
    aspect = Aspect::kKeep;
  } else if (text == "stretch") {
    aspect = Aspect::kStretch;
  } else {
    return false;
  }
  return true;
}

void SetMode(Options& found, WindowMode mode) {
  found.mode = mode;
  found.modeGiven = true;
}

std::string BadValue(const std::string& option, const std::string& value, const char* wanted) {
  return "bad value \"" + value + "\" for " + option + " (" + wanted + ")";
}

// Applies an option that takes a value; false with `error` set when the value is bad.
bool ApplyValueOption(const std::string& option, const std::string& value, Options& found,
                      std::string& error) {
  if (option == "--window-id") {
    if (!ReadWindowId(value, found.windowId)) {
      error = BadValue(option, value, "a window id, decimal or 0x hexadecimal");
      return false;
    }
    SetMode(found, WindowMode::kEmbedded);
  } else if (option == "--zoom") {
    if (!ReadZoom(value, found.zoom)) {
      error = BadValue(option, value, "a whole number from 1 to 8");
      return false;
    }
  } else if (option == "--aspect") {
    if (!ReadAspect(value, found.aspect)) {
      error = BadValue(option, value, "keep or stretch");
      return false;
    }
  } else if (option == "--colour") {
    if (!ReadColour(value, found.colour)) {
      error = BadValue(option, value, "green, amber, blue, red, white, cyan or #RRGGBB");
      return false;
    }
    found.recolour = found.colour != kSheetGreen;
  } else if (option == "--glyphs") {
    if (value.empty()) {
      error = BadValue(option, value, "a glyph set or a glyph file");
      return false;
    }
    found.glyphFile = value;
  }
  return true;
}

bool TakesValue(const std::string& option) {
  return option == "--window-id" || option == "--zoom" || option == "--aspect" ||
         option == "--colour" || option == "--glyphs";
}

// Applies an option without a value; false when there is no such option.
bool ApplyFlag(const std::string& option, Options& found) {
  if (option == "--window") {
    SetMode(found, WindowMode::kWindow);
  } else if (option == "--fullscreen") {
    SetMode(found, WindowMode::kFullScreen);
  } else if (option == "--root") {
    SetMode(found, WindowMode::kRoot);
  } else if (option == "--no-welcome") {
    found.welcome = false;
  } else {
    return false;
  }
  return true;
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
  for (const NamedColour& colour : kNamedColours) {
    if (text == colour.name) {
      rgb = colour.rgb;
      return true;
    }
  }
  uint64_t value = 0;
  if (text.size() != 7 || text[0] != '#' || text[1] == '+' || text[1] == '-' ||
      !ReadWhole(text.substr(1), 16, value)) {
    return false;
  }
  rgb = static_cast<uint32_t>(value);
  return true;
}

OptionRequest ReadOptions(const std::vector<std::string>& arguments, Options& found,
                          std::vector<std::string>& positional, std::string& error) {
  positional.clear();
  OptionRequest request = OptionRequest::kRun;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      positional.insert(positional.end(), arguments.begin() + i + 1, arguments.end());
      break;
    }
    if (!LooksLikeOption(argument)) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      request = OptionRequest::kHelp;
      continue;
    }
    if (argument == "--version") {
      if (request == OptionRequest::kRun) request = OptionRequest::kVersion;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string option = argument.substr(0, equals);
    if (TakesValue(option)) {
      std::string value;
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        error = "option " + option + " needs a value";
        return OptionRequest::kRefused;
      }
      if (!ApplyValueOption(option, value, found, error)) return OptionRequest::kRefused;
    } else if (equals != std::string::npos || !ApplyFlag(option, found)) {
      error = "unknown option \"" + argument + "\"";
      return OptionRequest::kRefused;
    }
  }
  return request;
}

OptionRequest ApplyEnvironment(const char* saverWindow, Options& found, std::string& error) {
  // The root window that the screensaver shows its programs in is the window it names.
  const bool useIt = !found.modeGiven || found.mode == WindowMode::kRoot;
  if (saverWindow == nullptr || !useIt) return OptionRequest::kRun;
  if (!ReadWindowId(saverWindow, found.windowId)) {
    error = BadValue("XSCREENSAVER_WINDOW", saverWindow, "a window id, decimal or 0x hexadecimal");
    return OptionRequest::kRefused;
  }
  found.mode = WindowMode::kEmbedded;
  return OptionRequest::kRun;
}

std::string HelpText() {
  return "Usage: drizel [OPTION]... [XSIZE YSIZE [RATE [MIN]]]\n"
         "       drizel [OPTION]... FILENAME\n"
         "A falling-glyph rain, full screen unless an option says otherwise.\n"
         "\n"
         "  XSIZE YSIZE   frame size in pixels (default 640 480); the frame is scaled to\n"
         "                the window or screen\n"
         "  RATE          frames per second (default 25; 0 = as fast as it goes; at most\n"
         "                1000). The usage screen calls it MAXSPEED.\n"
         "  MIN           slowest column speed in pixels per frame (default 10); speeds lie\n"
         "                between MIN and MIN + 10\n"
         "  FILENAME      a text file holding XSIZE YSIZE RATE MIN, separated by blanks or\n"
         "                line ends; '#' starts a comment. Values it does not give keep\n"
         "                their defaults.\n"
         "Numbers are decimal, or hexadecimal after '$', binary after '%', octal after '&'\n"
         "(quote them in a shell: drizel '$280' '$1E0'). A number with any other character\n"
         "in it reads as 0. h, ?, help, /h, /? and /help print the old usage screen.\n"
         "\n"
         "Options:\n"
         "  --fullscreen        cover the whole screen (the default)\n"
         "  --window            a sizeable window of the frame's size instead\n"
         "  --window-id ID      draw into the existing X window ID (decimal or 0x hex),\n"
         "                      as a screensaver does; no Welcome box, no beep, the frame\n"
         "                      follows the window's size, SIGTERM ends the run with 0\n"
         "  --root              the same in the screen's root window (the one that\n"
         "                      XSCREENSAVER_WINDOW names, when set)\n"
         "  --no-welcome        start without the Welcome box\n"
         "  --zoom N            frame = window or screen size / N (N from 1 to 8), shown\n"
         "                      N times enlarged with crisp square pixels; the positional\n"
         "                      XSIZE YSIZE then give only the window's size\n"
         "  --aspect keep       keep the frame's shape, with black bars (default stretch)\n"
         "  --colour COLOUR     glyph colour: green (default), amber, blue, red, white,\n"
         "                      cyan or #RRGGBB\n"
         "  --glyphs SET        a glyph set: binary, hex, decimal, latin, dna or drizel\n"
         "                      (the program's own), from glyphs/SET.pcx\n"
         "  --glyphs FILE       your own glyphs (a name with a '/' or a '.'): a 24-bit PCX\n"
         "                      sheet of 10 x 10 cells like letters4.pcx, or a text source\n"
         "                      (see the README)\n"
         "  -h, --help          this help\n"
         "  --version           program and library versions\n"
         "  --                  everything after it is a positional value\n"
         "An option's value may also follow an '=' (--zoom=2).\n"
         "\n"
         "Keys: Q beep, and pacing on at 25 frames per second; W pacing off;\n"
         "E switch between timer and polled pacing; F11 or Alt+Return switch between\n"
         "window and full screen; Escape (or closing the window) ends the run.\n"
         "\n"
         "Files: letters4.pcx, Fonts.fnt, Arrow.spr and glyphs/SET.pcx are looked for in\n"
         "the current directory, then in $DRIZEL_DATA_DIR, then in share/drizel/ beside the\n"
         "installed program. Errors are appended to ZOLT.LOG in the current directory.\n"
         "\n"
         "Environment:\n"
         "  DRIZEL_DATA_DIR       a folder holding the program's files\n"
         "  ZOLT_PRESENT          texture or surface: how frames reach the screen\n"
         "  ZOLT_SCALE            linear or nearest: how frames are scaled\n"
         "  XSCREENSAVER_WINDOW   a window id to draw into (as --window-id) without a\n"
         "                        window option or with --root\n"
         "\n"
         "Exit codes: 0 normal end, help or usage screen; 1 no window, a frame larger than\n"
         "the display can show, or the display was lost; 2 refused command line or glyph\n"
         "file; 3 no memory for the frame; 100 short read; 101 failed write; 103 a file\n"
         "could not be opened; 254 no message queue.\n";
}

std::string VersionText() {
  return std::string("drizel ") + kProgramVersion + "\nzolt " + zolt::kLibraryVersion + "\n";
}

std::vector<std::string> TakeOptions(const std::vector<std::string>& arguments) {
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
  options = std::move(found);
  return positional;
}

}  // namespace drizel
