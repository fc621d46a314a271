// The rain program's options: arguments that begin with "--" (and -h), taken off the command
// line before its positional values are read, the help text and the version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drizel {

// Where the rain is drawn.
enum class WindowMode {
  kFullScreen,  // a window that covers the screen (the default)
  kWindow,      // a sizeable window of the frame's size
  kEmbedded,    // an existing window of another program, by its id
  kRoot,        // the screen's root window
};

// How a frame of a fixed size fills a window of another shape.
enum class Aspect {
  kStretch,  // over the whole window
  kKeep,     // as large as fits with its own shape, black bars beside or above it
};

// How the rain looks.
enum class RainStyle {
  kRuns,    // every cell lit, runs that brighten upwards (the default)
  kTrails,  // streams with a bright head and a tail that fades to black, black between them
  kGrid,    // standing cells that heads write down through, tails that fade to black
};

// --density: the share, in percent, of the cells in streams (trails) or of the columns shown
// (runs).
constexpr int32_t kMinDensity = 1;
constexpr int32_t kMaxDensity = 100;
// --speed: the slowest and fastest column speeds, in rows per second.
constexpr double kMinRowSpeed = 0.1;
constexpr double kMaxRowSpeed = 100.0;
// --changes: glyph changes per lit cell per minute; kDefaultChanges: the style's own rate.
constexpr int32_t kMaxChanges = 3000;
constexpr int32_t kDefaultChanges = -1;

constexpr int32_t kMinZoom = 1;
constexpr int32_t kMaxZoom = 8;
// The zoom that --zoom auto asks for, whose N follows the height.
constexpr int32_t kAutoZoom = -1;
// The glyph colour, 0xRRGGBB, of the sheet as it is drawn; no re-tint is made for it.
constexpr uint32_t kSheetGreen = 0x00FF00;

struct Options {
  WindowMode mode = WindowMode::kFullScreen;
  bool modeGiven = false;      // a mode option was on the command line
  uint32_t modesGiven = 0;     // one bit per WindowMode that an option asked for
  uint32_t windowId = 0;       // for kEmbedded
  uint32_t otherWindowId = 0;  // a second, different id that --window-id was given, or 0
  bool welcome = true;
  bool untilInput = false;  // --until-input: the first key, click or pointer move ends the run
  // 0: the frame keeps the size of the positional values (or, in a saver window, kAutoZoom);
  // kAutoZoom: worked out from the height of the screen or the window drawn in.
  int32_t zoom = 0;
  Aspect aspect = Aspect::kStretch;
  uint32_t colour = kSheetGreen;
  bool recolour = false;  // a colour other than the sheet's own was asked for
  std::string glyphFile;  // empty: letters4.pcx
  RainStyle style = RainStyle::kRuns;
  int32_t density = 0;       // percent; 0: none asked for
  double slowestRows = 0.0;  // --speed in rows per second; both 0: MIN's pixels per frame
  double fastestRows = 0.0;
  bool showFrameRate = false;         // --fps
  int32_t changes = kDefaultChanges;  // --changes, per lit cell per minute
  bool depth = false;                 // --depth: far columns, smaller, behind the near ones
  bool glow = false;                  // --glow: a halo round the bright glyphs (--no-glow: none)
  int32_t rate = -1;                  // --rate, frames per second in place of RATE; -1: none
  bool terminal = false;              // --terminal: characters in the terminal, no window
  int32_t terminalColours = 0;        // --terminal-colours: 24, 256 or 16; 0: as the terminal says
};

// Reads SLOW:FAST, two numbers of rows per second from kMinRowSpeed to kMaxRowSpeed with
// SLOW at most FAST; false when the text is none.
bool ReadRowSpeeds(const std::string& text, double& slowest, double& fastest);

// What ReadOptions found.
enum class OptionRequest { kRun, kHelp, kVersion, kRefused };

// One option of the command line: the parser, the help text and the man page check read it.
struct OptionRow {
  const char* name;       // "--zoom"
  const char* alias;      // a second spelling ("-h"), or nullptr
  const char* valueName;  // its value as the help text shows it ("N"), or nullptr for a flag
  std::string wanted;     // what a bad value is told it should be (options with a value)
  std::string help;       // its help lines, '\n' between them, each at most kHelpTextWidth wide
  // Sets what the option sets from its value (a flag gets ""); false when the value is bad.
  // nullptr for --help, --version and --, which the parser itself acts on.
  bool (*apply)(const std::string& value, Options& found);
  OptionRequest request;  // what --help and --version ask for; kRun for the others
};

// The widest line of the help text an option row may make, the option column included.
constexpr std::size_t kHelpTextWidth = 80;

// Every option, in the order of the help text.
const std::vector<OptionRow>& OptionTable();

// Reads the options out of `arguments` into `found` and the other arguments, in their order,
// into `positional`. Everything after a lone "--" is positional, and so is any argument that
// does not begin with "-" and a letter or "-" ("-5" stays a number). On kRefused, `error` is
// the one line that says why (without the program's name and line end).
OptionRequest ReadOptions(const std::vector<std::string>& arguments, Options& found,
                          std::vector<std::string>& positional, std::string& error);

// Applies XSCREENSAVER_WINDOW when set and no mode option or --root was given: the rain is
// drawn into that window. A value that is no window id is refused like a bad --window-id.
OptionRequest ApplyEnvironment(const char* saverWindow, Options& found, std::string& error);

// Reads a window id, decimal or 0x hexadecimal; false when it is none (or 0).
bool ReadWindowId(const std::string& text, uint32_t& id);
// Reads a colour name (green, amber, blue, red, white, cyan) or #RRGGBB into 0xRRGGBB.
bool ReadColour(const std::string& text, uint32_t& rgb);

// The text --help prints.
std::string HelpText();
// The text --version prints.
std::string VersionText();

// Takes the options off the program's arguments into `taken` and returns the positional
// values. Prints the help text or the version and ends the run with 0 when asked for, and
// ends it with kUsageExitCode after one line on standard error for an unknown option or a
// bad value.
std::vector<std::string> TakeOptions(const std::vector<std::string>& arguments, Options& taken);

}  // namespace drizel
