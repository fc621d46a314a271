// Where the repository's committed assets lie, fixed when the tests are built, so that a
// test program finds them however it is started.
#pragma once

#include <array>
#include <filesystem>

namespace zolt::test {

inline std::filesystem::path AssetsDir() {
  return ZOLT_ASSETS_DIR;
}

// The three files the rain program reads at start-up.
inline constexpr std::array<const char*, 3> kProgramFiles = {"letters4.pcx", "Fonts.fnt",
                                                             "Arrow.spr"};

// Copies the program's three files from the assets into the working directory, where the
// program looks for them first.
inline void CopyProgramFiles() {
  for (const char* name : kProgramFiles) {
    // A death test's child on Windows finds them there already; copy_file of the C++ library
    // there cannot overwrite.
    std::filesystem::remove(name);
    std::filesystem::copy_file(AssetsDir() / name, name);
  }
}

}  // namespace zolt::test
