// The rain program on Windows: the command line of the Linux one, with its data files built in.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/drizel.h"
#include "app/windows/built_in_data.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  drizel::UseBuiltInData(false);
  std::exit(drizel::RunDrizel(std::vector<std::string>(argv + 1, argv + argc)));
}
