#include "support/temp_dir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace zolt::test {

static std::filesystem::path NewDirectoryName() {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  std::ostringstream name;
  name << "zolt-test-" << seed() << "-" << counter++;
  return std::filesystem::temp_directory_path() / name.str();
}

void InTempDir::SetUp() {
  previous_ = std::filesystem::current_path();
  directory_ = NewDirectoryName();
  std::filesystem::create_directories(directory_);
  std::filesystem::current_path(directory_);
}

void InTempDir::TearDown() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zolt::test
