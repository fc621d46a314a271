// The hostile files of Windows: a folder where a file is expected. There are no FIFOs, no
// links to devices without privileges, no root to give up and no small file systems to mount.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "support/hostile_files.h"

namespace zolt::test {

constexpr auto kHangTime = std::chrono::seconds(2);

std::vector<NotARegularFile> NotRegularFiles() {
  return {
      {"folder",
       [](const std::filesystem::path& name) { std::filesystem::create_directory(name); }},
  };
}

namespace {

std::mutex hangMutex;
std::condition_variable hangEnded;
bool guarding = false;

}  // namespace

// A watcher thread ends the process when the guard still lives after the hang time.
HangGuard::HangGuard() {
  std::lock_guard lock(hangMutex);
  guarding = true;
  std::thread([] {
    std::unique_lock lock(hangMutex);
    if (!hangEnded.wait_for(lock, kHangTime, [] { return !guarding; })) {
      std::fputs("hang guard: the test blocked, ending it\n", stderr);
      std::_Exit(14);
    }
  }).detach();
}

HangGuard::~HangGuard() {
  std::lock_guard lock(hangMutex);
  guarding = false;
  hangEnded.notify_all();
}

void GiveUpRootRights() {}

bool GiveToUnprivilegedUser(const std::filesystem::path&) {
  return false;
}

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder, int) : folder_(folder) {
  std::filesystem::create_directories(folder_);
}

SmallFileSystem::~SmallFileSystem() = default;

void FillUp(const std::filesystem::path& file) {
  std::FILE* out = _wfopen(file.c_str(), L"ab");
  if (out == nullptr) return;
  std::setvbuf(out, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
  }
  std::fclose(out);
}

}  // namespace zolt::test
