// The falling-glyph rain program.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  drizel::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
