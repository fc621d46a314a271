/*
 * Sets up awkward file system conditions for tests: names that block or never end, a disk that
 * fills up, a process without root's rights. HangGuard and SmallFileSystem tie their effect to
 * their lifetime, while GiveUpRootRights lasts until the process ends.
 */
#include "support/hostile_files.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zolt::test {

constexpr unsigned kHangSeconds = 2;

std::vector<NotARegularFile> NotRegularFiles() {
  return {
      {"folder",
       [](const std::filesystem::path& name) { std::filesystem::create_directory(name); }},
      {"FIFO", [](const std::filesystem::path& name) { mkfifo(name.c_str(), 0644); }},
      {"/dev/zero",
       [](const std::filesystem::path& name) {
         std::filesystem::create_symlink("/dev/zero", name);
       }},
      {"/dev/full",
       [](const std::filesystem::path& name) {
         std::filesystem::create_symlink("/dev/full", name);
       }},
  };
}

HangGuard::HangGuard() {
  // A process has a single alarm, so guards must not be nested: the inner one's end would cancel
  // the outer one's alarm too.
  alarm(kHangSeconds);
}

HangGuard::~HangGuard() {
  alarm(0);
}

void GiveUpRootRights() {
  if (geteuid() != 0) return;
  // The group goes first, since after setuid the process would no longer have the right to change
  // it.
  if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(90);
}

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder, int kilobytes)
    : folder_(folder) {
  std::filesystem::create_directories(folder_);
#if defined(__EMSCRIPTEN__)
  (void)kilobytes;  // WebAssembly's file system mounts nothing
#else
  const std::string options = "size=" + std::to_string(kilobytes) + "k";
  mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
#endif
}

SmallFileSystem::~SmallFileSystem() {
#if !defined(__EMSCRIPTEN__)
  // MNT_DETACH takes the mount out of the tree even while files on it are still open.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
#endif
}

void FillUp(const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "ab");
  if (out == nullptr) return;
  // Without a buffer, each write reports a full disk at once.
  std::setvbuf(out, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
  }
  // The space left may be smaller than a block of 4096, so single bytes fill the rest.
  while (std::fputc('f', out) != EOF) {
  }
  std::fclose(out);
}

}  // namespace zolt::test
