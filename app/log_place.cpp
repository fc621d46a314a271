#include "app/log_place.h"

#include <cstdlib>
#include <filesystem>

#include "app/display_mode.h"
#include "app/options.h"
#include "core/log.h"

namespace drizel {

namespace {

bool Given(const char* value) {
  return value != nullptr && value[0] != '\0';
}

// The user's folder for what programs keep of their runs: the XDG state folder, or on Windows
// the local application data folder.
#if defined(_WIN32)
constexpr char kStateHomeVariable[] = "LOCALAPPDATA";
#else
constexpr char kStateHomeVariable[] = "XDG_STATE_HOME";
#endif

}  // namespace

std::string LogPathFor(bool saverWindow, const char* logVariable, const char* stateHome,
                       const char* home) {
  namespace fs = std::filesystem;
  if (Given(logVariable)) return logVariable;
  if (!saverWindow) return zolt::logFileName;
  // A screensaver starts its programs in a folder of its own choosing, often the home
  // folder, which is no place for a file nobody asked for.
  fs::path state;
  if (Given(stateHome) && fs::path(stateHome).is_absolute()) {
    state = stateHome;
  } else if (Given(home)) {
    state = fs::path(home) / ".local" / "state";
  } else {
    return zolt::logFileName;
  }
  return (state / "drizel" / zolt::logFileName).string();
}

void UseLogPath(const Options& chosen) {
  zolt::SetLogPath(LogPathFor(InSaverWindow(chosen), std::getenv(kLogVariable),
                              std::getenv(kStateHomeVariable), std::getenv("HOME")));
}

}  // namespace drizel
