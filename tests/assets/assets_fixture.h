// Where the committed assets and their sources lie, for the tests that read them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/assets_dir.h"
#include "support/temp_dir.h"

namespace zolt::test {

// A fresh working directory (where any log entry would land) and the assets folder.
class AssetsTest : public InTempDir {
 protected:
  void SetUp() override { InTempDir::SetUp(); }
  std::string Asset(const char* name) const { return (AssetsDir() / name).string(); }
  static bool LogWritten() { return std::filesystem::exists("ZOLT.LOG"); }
};

}  // namespace zolt::test
