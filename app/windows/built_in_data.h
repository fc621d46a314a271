// The data files that the rain's Windows programs carry inside them, so that one file is the
// whole program: written to the user's local data folder and found there.
#pragma once

namespace drizel {

// Writes the built-in files to %LOCALAPPDATA%\drizel\data and makes the loaders look there
// (DRIZEL_DATA_DIR, when the user has not named a folder); for a screensaver (`saver`) the log
// goes to %LOCALAPPDATA%\drizel\ZOLT.LOG too, unless DRIZEL_LOG names another.
void UseBuiltInData(bool saver);

}  // namespace drizel
