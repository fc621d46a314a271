#include "tools/bgf/replace_file.h"

#include <fcntl.h>
#if defined(__linux__)
#include <linux/falloc.h>
#endif
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zolt::bgf {

namespace fs = std::filesystem;

namespace {

// Room left in a file name for the target's own name inside the temporary file's name.
constexpr std::size_t kNameKeptInTemporary = 200;
// Links followed one after the other before the chain counts as a loop, as the kernel does.
constexpr int kMostLinksFollowed = 40;
// The extended attribute that holds a file's access control list.
[[maybe_unused]] constexpr char kAccessListAttribute[] = "system.posix_acl_access";
// The signals that end a long write from the terminal or from outside.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The file being replaced, as it is before anything is written.
struct Target {
  fs::path path;
  bool exists = false;
  struct stat status {};
};

// The temporary file that a signal removes before the process ends by it. A plain buffer,
// because the handler may use nothing that allocates.
char pendingTemporary[PATH_MAX + 1] = {};
volatile sig_atomic_t temporaryPending = 0;

void RemoveTemporaryAndEnd(int signalNumber) {
  if (temporaryPending != 0) unlink(pendingTemporary);
  temporaryPending = 0;
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);  // delivered, and fatal, as soon as the handler returns
}

// The ending signals, held back while the temporary file is made, renamed or removed, so
// that its name and the flag always agree when the handler runs.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : kEndingSignals) sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, &earlier_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &earlier_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t earlier_{};
};

// While one lives, an ending signal removes the pending temporary file and then ends the
// process by that signal, as it would have without this; the earlier handlers come back after.
class TemporaryRemovedOnSignal {
 public:
  TemporaryRemovedOnSignal() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &action, &earlier_[i]);
    }
  }
  ~TemporaryRemovedOnSignal() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &earlier_[i], nullptr);
    }
  }
  TemporaryRemovedOnSignal(const TemporaryRemovedOnSignal&) = delete;
  TemporaryRemovedOnSignal& operator=(const TemporaryRemovedOnSignal&) = delete;

 private:
  struct sigaction earlier_[std::size(kEndingSignals)]{};
};

// The folder that holds path, as a person would name it.
fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// True when the kernel's rule for links in shared folders would not follow this one: it lies
// in a sticky folder that anyone may write, and neither the user nor the folder's owner made it.
bool IsForeignLinkInSharedFolder(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

// Follows the links of the last part of path to the file a write would reach. The folders on
// the way are left to the kernel, which applies its own rules to their links when the file is
// opened. False with problem set for a link that may not be followed.
bool FollowLinks(const std::string& path, fs::path& target, std::string& problem) {
  target = path;
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    struct stat link {};
    if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    const fs::path folder = FolderOf(target);
    struct stat folderStatus {};
    if (stat(folder.c_str(), &folderStatus) == 0 &&
        IsForeignLinkInSharedFolder(link, folderStatus)) {
      problem = "it is a link in the shared folder " + folder.string() +
                " made by another user (user id " + std::to_string(link.st_uid) +
                "), which is not followed";
      return false;
    }
    std::vector<char> text(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) +
                           1);
    const ssize_t length = readlink(target.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) >= text.size()) {
      problem = length < 0 ? std::strerror(errno) : "its link changed while it was read";
      return false;
    }
    const fs::path next(std::string(text.data(), static_cast<std::size_t>(length)));
    target = next.is_absolute() ? next : folder / next;
  }
  problem = std::strerror(ELOOP);
  return false;
}

// Why the target cannot be replaced, or "" when it can: a folder, a FIFO or a device is never
// replaced by a plain file, and a file the user may not write stays as it is.
std::string RefusalOf(Target& target) {
  if (stat(target.path.c_str(), &target.status) != 0) {
    if (errno == ENOENT) return "";
    return std::strerror(errno);
  }
  target.exists = true;
  if (S_ISDIR(target.status.st_mode)) return "it is a folder";
  if (!S_ISREG(target.status.st_mode)) return "it is not a regular file";
  if (access(target.path.c_str(), W_OK) != 0) return "it may not be written";
  return "";
}

// The permissions a newly created file gets.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes every byte to the descriptor from its start; false with errno set when one could
// not be written.
bool WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        pwrite(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Gives the new file what the old one had: owner and group (before the mode, since a change
// of owner clears the set-id bits), mode and access list. Not root, a user may give a file
// only a group of their own and no other owner; then the line says so.
bool KeepWhatTheFileHad(int descriptor, const Target& target, std::string& problem) {
  if (!target.exists) {
    if (fchmod(descriptor, NewFileMode()) == 0) return true;
    problem = std::strerror(errno);
    return false;
  }
  const struct stat& old = target.status;
  if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
      fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    problem = "its owner (user id " + std::to_string(old.st_uid) + ", group id " +
              std::to_string(old.st_gid) + ") could not be kept: " + std::strerror(errno);
    return false;
  }
  if (fchmod(descriptor, old.st_mode & 07777) != 0) {
    problem = std::strerror(errno);
    return false;
  }
#if defined(__linux__)
  const ssize_t size = getxattr(target.path.c_str(), kAccessListAttribute, nullptr, 0);
  if (size <= 0) return true;
  std::vector<char> list(static_cast<std::size_t>(size));
  const ssize_t read =
      getxattr(target.path.c_str(), kAccessListAttribute, list.data(), list.size());
  if (read > 0 && fsetxattr(descriptor, kAccessListAttribute, list.data(),
                            static_cast<std::size_t>(read), 0) != 0) {
    problem = std::string("its access list could not be kept: ") + std::strerror(errno);
    return false;
  }
#endif  // elsewhere files carry no access lists
  return true;
}

// Makes the temporary file beside the target and names it for the signal handler; -1 with
// problem set when the folder takes no new file.
int CreateTemporary(const Target& target, std::string& temporary, std::string& problem) {
  const std::string name = target.path.filename().string().substr(0, kNameKeptInTemporary);
  temporary = (FolderOf(target.path) / ("." + name + ".bgf-XXXXXX")).string();
  if (temporary.size() >= sizeof pendingTemporary) {
    problem = std::strerror(ENAMETOOLONG);
    return -1;
  }
  const EndingSignalsHeld held;
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    problem = "no new file can be made in its folder " + FolderOf(target.path).string() + ": " +
              std::strerror(errno);
    return -1;
  }
  std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
  temporaryPending = 1;
  return descriptor;
}

// Removes the temporary file, or renames it to the target when `keep`; false with problem set
// when the rename fails (the temporary file is then removed).
bool FinishTemporary(const std::string& temporary, const fs::path& target, bool keep,
                     std::string& problem) {
  const EndingSignalsHeld held;
  temporaryPending = 0;
  if (keep && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  if (keep) problem = std::strerror(errno);
  unlink(temporary.c_str());
  return false;
}

// Writes the bytes to a new file beside the target with what the target had, and renames it
// over the target once it is complete and closed.
bool ReplaceByRename(const Target& target, const std::string& bytes, std::string& problem) {
  const TemporaryRemovedOnSignal removedOnSignal;
  std::string temporary;
  const int descriptor = CreateTemporary(target, temporary, problem);
  if (descriptor < 0) return false;
  bool written = KeepWhatTheFileHad(descriptor, target, problem);
  if (written) {
    written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    if (!written) problem = std::strerror(errno);
  }
  const int closeError = close(descriptor) == 0 ? 0 : errno;
  if (written && closeError != 0) {
    problem = std::strerror(closeError);
    written = false;
  }
  return FinishTemporary(temporary, target.path, written, problem);
}

// Writes the bytes over the file itself, so that every other name of it sees them: the whole
// new size is reserved first, and a file that cannot take it is left as it was. The ending
// signals wait until the file is complete.
bool ReplaceInPlace(const Target& target, const std::string& bytes, std::string& problem,
                    bool& untouched) {
  const int descriptor = open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) {
    problem = std::strerror(errno);
    return false;
  }
  const auto size = static_cast<off_t>(bytes.size());
  // Where the file system cannot reserve room ahead, the write goes on as a plain write.
#if defined(__linux__)
  if (size > 0 && fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    problem = std::strerror(errno);
    close(descriptor);
    return false;
  }
#endif
  const EndingSignalsHeld held;
  untouched = false;
  const bool written =
      WriteAll(descriptor, bytes) && ftruncate(descriptor, size) == 0 && fsync(descriptor) == 0;
  const int writeError = errno;
  const bool closed = close(descriptor) == 0;
  if (written && closed) return true;
  problem = std::strerror(written ? errno : writeError);
  return false;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem,
                 bool& untouched) {
  untouched = true;
  Target target;
  if (!FollowLinks(path, target.path, problem)) return false;
  problem = RefusalOf(target);
  if (!problem.empty()) return false;
  // A file with other names is changed where it lies; a new file would part it from them.
  if (target.exists && target.status.st_nlink > 1) {
    return ReplaceInPlace(target, bytes, problem, untouched);
  }
  return ReplaceByRename(target, bytes, problem);
}

}  // namespace zolt::bgf
