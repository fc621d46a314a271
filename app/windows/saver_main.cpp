// drizel.scr: the rain as a Windows screensaver. Windows starts it with /s to run, /p HWND to
// preview inside a window of its own, and /c (or nothing) for the settings, which are kept per
// user in the registry.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drizel.h"
#include "app/windows/built_in_data.h"
#include "app/windows_saver.h"
#include "platform/win32/saver.h"
#include "zolt.h"

namespace drizel {
namespace {

namespace win32 = zolt::platform::win32;

constexpr char kProgram[] = "drizel";
constexpr char kDialogTitle[] = "Brightpane Drizel settings";

SaverValues ReadSavedValues() {
  SaverValues values;
  for (const SaverSetting& setting : SaverSettingTable()) {
    values.push_back(win32::ReadUserSetting(kProgram, setting.name));
  }
  return values;
}

SaverValues ValuesOf(const std::vector<win32::DialogField>& fields) {
  SaverValues values;
  for (const win32::DialogField& field : fields) values.push_back(field.value);
  return values;
}

std::string ProblemOf(const std::vector<win32::DialogField>& fields) {
  return SaverValuesProblem(ValuesOf(fields));
}

// The settings dialog, from the saved values (or the defaults), saved on OK.
int ShowSettings(uint64_t owner) {
  const SaverValues saved = ReadSavedValues();
  const SaverValues defaults = DefaultSaverValues();
  std::vector<win32::DialogField> fields;
  const std::vector<SaverSetting>& table = SaverSettingTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    fields.push_back({table[i].label, table[i].choices, table[i].typed,
                      saved[i].empty() ? defaults[i] : saved[i]});
  }
  if (!win32::ShowSettingsDialog(kDialogTitle, fields, owner, ProblemOf)) return 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!win32::WriteUserSetting(kProgram, table[i].name, fields[i].value)) return 1;
  }
  return 0;
}

}  // namespace
}  // namespace drizel

int main(int argc, char** argv) {
  const std::optional<drizel::SaverRequest> request =
      drizel::ReadSaverArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!request) return drizel::kUsageExitCode;
  zolt::StartLibrary();
  if (request->mode == drizel::SaverMode::kSettings)
    std::exit(drizel::ShowSettings(request->window));
  drizel::UseBuiltInData(true);
  if (request->mode == drizel::SaverMode::kFullScreen) zolt::platform::win32::EndRunOnInput();
  std::exit(drizel::RunDrizel(drizel::SaverCommandLine(drizel::ReadSavedValues(), *request)));
}
