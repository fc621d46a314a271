// A fresh, empty working directory for each test that touches files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zolt::test {

// Makes a new empty directory the working directory for one test and removes it after.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path directory_;

 private:
  std::filesystem::path previous_;
};

// The whole content of a file as bytes in a string ("" when it cannot be read).
std::string ReadWholeFile(const std::filesystem::path& path);
// Writes bytes to a file, replacing it.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace zolt::test
