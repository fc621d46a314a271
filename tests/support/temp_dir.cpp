#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace zolt::test {

static std::filesystem::path NewDirectoryName() {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  std::ostringstream name;
  name << "zolt-test-" << seed() << "-" << counter++;
  return std::filesystem::temp_directory_path() / name.str();
}

// Directories made by this process, removed when it exits. A death test's child exits
// inside the test, before TearDown; a forked child shares the parent's list but not its
// process id, so it leaves the parent's directories alone.
static std::vector<std::pair<pid_t, std::filesystem::path>>& DirectoriesToRemove() {
  static auto* directories = new std::vector<std::pair<pid_t, std::filesystem::path>>;
  return *directories;
}

static void RemoveOwnDirectories() {
  for (const auto& [owner, path] : DirectoriesToRemove()) {
    std::error_code ignored;
    if (owner == getpid()) std::filesystem::remove_all(path, ignored);
  }
}

#if defined(_WIN32)
// Windows cannot fork: a death test's child runs the test again from its start in a new
// process, which works in the directory of the test that started it, as a forked child does
// elsewhere. The parent names its directory to the child in this variable.
static constexpr char kDirectoryVariable[] = "ZOLT_TEST_DIRECTORY";

static bool IsDeathTestChild() {
  return !GTEST_FLAG_GET(internal_run_death_test).empty();
}
#endif

void InTempDir::SetUp() {
  static const bool registered = std::atexit(RemoveOwnDirectories) == 0;
  (void)registered;
  previous_ = std::filesystem::current_path();
#if defined(_WIN32)
  if (const char* parent = std::getenv(kDirectoryVariable);
      parent != nullptr && IsDeathTestChild()) {
    directory_ = parent;
    std::filesystem::current_path(directory_);
    return;
  }
#endif
  directory_ = NewDirectoryName();
  DirectoriesToRemove().emplace_back(getpid(), directory_);
  std::filesystem::create_directories(directory_);
  std::filesystem::current_path(directory_);
#if defined(_WIN32)
  _putenv_s(kDirectoryVariable, directory_.string().c_str());
#endif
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

std::string RegexLiteral(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace zolt::test
