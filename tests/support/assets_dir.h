// Where the repository's committed assets lie, fixed when the tests are built, so that a
// test program finds them however it is started.
#pragma once

#include <filesystem>

namespace zolt::test {

inline std::filesystem::path AssetsDir() {
  return ZOLT_ASSETS_DIR;
}

}  // namespace zolt::test
