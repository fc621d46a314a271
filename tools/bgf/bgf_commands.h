// The bgf archive tool's commands, apart from main so that tests can run them in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zolt::bgf {

// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Runs one command line (without the program name): create, list or extract. Results go to
// out, messages and the usage screen to err; returns the exit code. --help or -h prints the
// usage to out and returns 0.
int RunBgf(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The name under which create stores a file: its last path component with a to z made upper
// case, as the archive's lookup expects.
std::string StoredName(const std::string& path);

}  // namespace zolt::bgf
