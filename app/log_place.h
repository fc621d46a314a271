// Where the program's log goes: the current directory as a rule, the user's state folder when
// a screensaver started the program, or the file the user names.
#pragma once

#include <string>

#include "app/options.h"

namespace drizel {

// The environment variable that names the log file, in every mode.
constexpr char kLogVariable[] = "DRIZEL_LOG";

// The log of a run: the file that logVariable names, when given and not empty; for a run in a
// window of another program (saverWindow), ZOLT.LOG in drizel/ under the user's state folder,
// which is stateHome when that is an absolute path and ~/.local/state otherwise (home being
// the user's home folder); else, and when neither folder is known, ZOLT.LOG in the current
// directory.
std::string LogPathFor(bool saverWindow, const char* logVariable, const char* stateHome,
                       const char* home);
// Sends the library's log where LogPathFor puts it for this run's options and environment.
void UseLogPath(const Options& chosen);

}  // namespace drizel
