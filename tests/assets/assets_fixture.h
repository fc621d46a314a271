// Where the committed assets and their sources lie, for the tests that read them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace zolt::test {

// The repository's assets/ folder, found through the variable that the test runner sets.
inline std::filesystem::path AssetsDir() {
  const char* root = std::getenv("ZOLT_TEST_SOURCE_DIR");
  return root == nullptr ? std::filesystem::path() : std::filesystem::path(root) / "assets";
}

// A fresh working directory (where any log entry would land) and the assets folder.
class AssetsTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    ASSERT_FALSE(AssetsDir().empty()) << "ZOLT_TEST_SOURCE_DIR is not set";
  }
  std::string Asset(const char* name) const { return (AssetsDir() / name).string(); }
  static bool LogWritten() { return std::filesystem::exists("ZOLT.LOG"); }
};

}  // namespace zolt::test
