// The rain as a Windows screensaver: the arguments Windows starts a screensaver with, the
// settings a user keeps for it, and the rain program's command line that both make.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drizel {

// What Windows asks a screensaver for.
enum class SaverMode {
  kSettings,    // /c, /c:HWND, or no argument: the settings dialog
  kFullScreen,  // /s: the rain over every monitor until a key, a click or a pointer move
  kPreview,     // /p HWND or /p:HWND: the rain inside that window, while it lasts
};

struct SaverRequest {
  SaverMode mode = SaverMode::kSettings;
  uint64_t window = 0;  // the preview's window, or the settings dialog's owner (0: none)
};

// Reads the arguments Windows gives a screensaver, with / or -, in either case; none for
// arguments it does not give (no preview window, an unknown letter).
std::optional<SaverRequest> ReadSaverArguments(const std::vector<std::string>& arguments);

// One setting of the screensaver: the name it is kept under, its label in the dialog, the
// values offered (the first is the default), and whether other values may be typed.
struct SaverSetting {
  const char* name;
  const char* label;
  std::vector<std::string> choices;
  bool typed;
};

// Every setting, in the dialog's order: style, colour, density, speed, zoom, glyph set and
// frame rate.
const std::vector<SaverSetting>& SaverSettingTable();

// The settings' values by the table's order; a missing or empty one takes its default.
using SaverValues = std::vector<std::string>;
SaverValues DefaultSaverValues();

// The rain program's arguments for a run of the request with the settings.
std::vector<std::string> SaverCommandLine(const SaverValues& values, const SaverRequest& request);

// Why the rain program would refuse the settings (its own one line), or "" when it takes them.
std::string SaverValuesProblem(const SaverValues& values);

}  // namespace drizel
