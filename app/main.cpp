// The falling-glyph rain program.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/drizel.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  const int code = drizel::RunDrizel(std::vector<std::string>(argv + 1, argv + argc));
  // Ended through exit rather than a return: in a page the run's waits have handed the page
  // its turn, so that main's caller is gone and only exit ends the run there.
  std::exit(code);
}
