// Where the running program lies, so that it can find the files installed beside it.
#pragma once

#include <string>

namespace zolt::platform {

// The folder that holds the running program's executable; empty when the system cannot
// tell.
std::string ExecutableFolder();

}  // namespace zolt::platform
