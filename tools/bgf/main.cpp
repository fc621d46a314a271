// bgf: creates, lists and extracts Bigfile archives.
#include <iostream>

#include "tools/bgf/bgf_commands.h"
#include "zolt.h"

int main(int argc, char** argv) {
  zolt::StartLibrary();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return zolt::bgf::RunBgf(arguments, std::cout, std::cerr);
}
