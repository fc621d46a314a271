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
// A regular expression that matches the text as it is (a path with backslashes, say): every
// character with a meaning of its own in an expression is escaped.
std::string RegexLiteral(const std::string& text);

}  // namespace zolt::test
