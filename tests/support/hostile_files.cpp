/*
 * Sets up awkward file-system conditions for tests through POSIX and Linux calls: names that are
 * no regular file, a process without root's rights, link protections switched off, a small disk
 * filled to the last byte. The guard classes change the state in their constructors and undo it in
 * their destructors, so the effect lasts as long as the object. What the system refuses is mostly
 * reported by a flag or return value, so that a test can check it first.
 */
#include "support/hostile_files.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/mount.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// SIGALRM is left to its default action, which ends the process even while it blocks in open or
// read.
HangGuard::HangGuard() {
  alarm(kHangSeconds);
}

HangGuard::~HangGuard() {
  alarm(0);
}

// The user that GiveUpRootRights makes a child.
constexpr uid_t kUnprivilegedUser = 65534;

void GiveUpRootRights() {
  if (geteuid() != 0) return;
  // The group goes first: once setuid has dropped root, the process may no longer change its
  // group.
  if (setgid(kUnprivilegedUser) != 0 || setuid(kUnprivilegedUser) != 0) std::_Exit(90);
}

bool GiveToUnprivilegedUser(const std::filesystem::path& path) {
  return chown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser) == 0;
}

bool DoAsUser(unsigned user, const std::function<bool()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(user) != 0 || setuid(user) != 0) std::_Exit(90);
    // _Exit skips the exit handlers and stream buffers inherited from the parent, which would
    // otherwise run or be written twice.
    std::_Exit(action() ? 0 : 1);
  }
  int status = 0;
  // A failed fork, a death by signal, exit code 90 (no switch) and exit code 1 (action false) all
  // come out as false.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The kernel's switches for links in shared folders, and the lock that one test process at
// a time holds while they are off.
constexpr const char* kLinkProtections[] = {"/proc/sys/fs/protected_symlinks",
                                            "/proc/sys/fs/protected_regular",
                                            "/proc/sys/fs/protected_hardlinks"};
constexpr char kLinkProtectionsLock[] = "/tmp/zolt-test-link-protections.lock";

LinkProtectionsOff::LinkProtectionsOff() {
  lock_ = open(kLinkProtectionsLock, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) {
    why_ = std::string("cannot take the lock ") + kLinkProtectionsLock;
    return;
  }
  for (const char* name : kLinkProtections) {
    std::ifstream in(name);
    std::string value;
    if (!std::getline(in, value)) continue;  // an older kernel without this switch
    std::ofstream out(name);
    // The flush makes the kernel's refusal show in the stream's state here, before the value
    // counts as changed.
    out << "0\n" << std::flush;
    if (!out) {
      why_ = std::string("cannot switch ") + name + " off (not root, or /proc/sys read-only)";
      return;
    }
    // Saved only once switched, so after a failure halfway the destructor restores just the
    // switches that were changed.
    saved_.emplace_back(name, value);
  }
}

LinkProtectionsOff::~LinkProtectionsOff() {
  for (const auto& [name, value] : saved_) std::ofstream(name) << value << "\n";
  // Closing releases the lock, so it comes after the old values are back.
  if (lock_ >= 0) close(lock_);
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
  // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
#endif
}

void FillUp(const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "ab");
  if (out == nullptr) return;
  // Without a buffer each write reaches the file system at once, so a full disk shows in that
  // call's result.
  std::setvbuf(out, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
  }
  while (std::fputc('f', out) != EOF) {
  }
  std::fclose(out);
}

}  // namespace zolt::test
