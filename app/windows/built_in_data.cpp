/*
 * Unpacks the program's data resources into a per-user folder and announces the place through
 * environment variables, so it has to run before those are read. A value the user has set stays in
 * force.
 */
#include "app/windows/built_in_data.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/data_folders.h"
#include "app/log_place.h"
#include "platform/win32/saver.h"

namespace drizel {

namespace {

void SetUnlessSet(const char* name, const std::string& value) {
  const char* given = std::getenv(name);
  // An empty variable counts as unset.
  if (given == nullptr || given[0] == '\0') _putenv_s(name, value.c_str());
}

}  // namespace

void UseBuiltInData(bool saver) {
  const std::string folder = zolt::platform::win32::LocalDataFolder("drizel");
  if (folder.empty()) return;  // the files are then looked for beside the program only
  const std::string data = folder + "\\data";
  std::string problem;
  // The variable is set only after unpacking succeeds; a failure is reported and the run goes on.
  if (zolt::platform::win32::UnpackDataResources(data, problem)) {
    SetUnlessSet(kDataDirVariable, data);
  } else {
    std::fprintf(stderr, "drizel: the built-in data files: %s\n", problem.c_str());
  }
  if (saver) SetUnlessSet(kLogVariable, folder + "\\ZOLT.LOG");
}

}  // namespace drizel
