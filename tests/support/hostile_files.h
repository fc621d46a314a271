// What unlucky users and hostile input put where a file is expected: names that are no
// regular file, a full disk, a user without root's rights.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zolt::test {

// One kind of name that is not a regular file, made under a given name.
struct NotARegularFile {
  std::string kind;  // for the test's trace
  void (*make)(const std::filesystem::path& name);
};
// A folder, a FIFO without a writer, a link to /dev/zero (endless bytes) and a link to
// /dev/full (takes no write).
std::vector<NotARegularFile> NotRegularFiles();

// While one lives, a process that blocks or reads without end on such a name is ended by an
// alarm after a few seconds, which the test (or the harness) then sees as a failure.
class HangGuard {
 public:
  HangGuard();
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

// In a forked child only: gives up root's rights, so that permissions are enforced as they
// are for any user. The child must end with _Exit: a leak check cannot run afterwards.
void GiveUpRootRights();

// Does what another user would: runs the action in a forked child that has become that user
// (group too) and waits for it; true when the child could switch and the action returned true.
bool DoAsUser(unsigned user, const std::function<bool()>& action);

// Gives the file or folder to the user that GiveUpRootRights makes a child; false where that
// cannot be done (not root, or a system without owners).
bool GiveToUnprivilegedUser(const std::filesystem::path& path);

// While one lives, the kernel's protections of links in shared folders (protected_symlinks,
// protected_regular, protected_hardlinks) are off, so that a test sees the program's own
// rules; the values come back after. One test process at a time holds them, by a lock.
// off() is false where they cannot be written (not root, no /proc), with why() saying so.
class LinkProtectionsOff {
 public:
  LinkProtectionsOff();
  ~LinkProtectionsOff();
  LinkProtectionsOff(const LinkProtectionsOff&) = delete;
  LinkProtectionsOff& operator=(const LinkProtectionsOff&) = delete;
  bool off() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  int lock_ = -1;
  std::vector<std::pair<std::string, std::string>> saved_;
  std::string why_;
};

// A tmpfs of a few kilobytes mounted on a new folder, unmounted when this goes: a disk that
// fills up. mounted() is false where mounting is not allowed (not root, no tmpfs).
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& folder, int kilobytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// Fills the file system that holds `folder` with a file of that name until no byte fits.
void FillUp(const std::filesystem::path& file);

}  // namespace zolt::test
