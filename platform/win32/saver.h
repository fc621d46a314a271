// What the rain's Windows programs ask of the system beside the back end's contract: the
// user's folder for program data, the data files built into the program as resources, the
// settings kept per user in the registry, the settings dialog, and the screensaver's end on
// the user's input. Plain types only: no windows.h here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolt::platform::win32 {

// The user's local application data folder (%LOCALAPPDATA%) with `name` below it, made when
// missing; empty when the system names none.
std::string LocalDataFolder(const std::string& name);

// Writes every data file built into the running program (its RCDATA resources, named by their
// paths with / between folders) below `folder`, each only when it is missing or differs;
// false with `problem` set when one could not be written.
bool UnpackDataResources(const std::string& folder, std::string& problem);

// A text value kept for the user under HKEY_CURRENT_USER\Software\<program>; empty when none is
// kept.
std::string ReadUserSetting(const std::string& program, const std::string& name);
bool WriteUserSetting(const std::string& program, const std::string& name,
                      const std::string& value);

// One field of the settings dialog: a label and a drop-down list of choices, which may also
// take a typed value when `typed`; `value` is shown at first and holds the choice after OK.
struct DialogField {
  std::string label;
  std::vector<std::string> choices;
  bool typed = false;
  std::string value;
};
// Checks the fields before the dialog closes with OK: the problem to show, or "" to close.
using DialogCheck = std::string (*)(const std::vector<DialogField>& fields);
// Shows the modal dialog, owned by the window `owner` when not 0, until OK (true, when
// `check` finds no problem) or Cancel (false).
bool ShowSettingsDialog(const std::string& title, std::vector<DialogField>& fields, uint64_t owner,
                        DialogCheck check);

// From now on any key, a click or a pointer move of more than a few pixels ends the run as the
// window's close button does: the way a screensaver ends.
void EndRunOnInput();

}  // namespace zolt::platform::win32
