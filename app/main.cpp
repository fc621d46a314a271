// The falling-glyph rain program.
#include <string>
#include <vector>

#include "app/drizel.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  return drizel::RunDrizel(std::vector<std::string>(argv + 1, argv + argc));
}
