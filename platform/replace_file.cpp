#include "platform/replace_file.h"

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
#include <random>
#include <vector>

#include "platform/final_name.h"

namespace zolt::platform {

namespace {

// Room left in a file name for the target's own name inside the temporary file's name.
constexpr std::size_t kNameKeptInTemporary = 200;
// Names tried for a named temporary file before the folder counts as taking none.
constexpr int kTemporaryNamesTried = 100;
// The extended attribute that holds a file's access control list.
[[maybe_unused]] constexpr char kAccessListAttribute[] = "system.posix_acl_access";
// The signals that end a long write from the terminal or from outside.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The bits that a write by anyone but root clears, and that replaced content never keeps.
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;

// The temporary file that a signal removes before the process ends by it: its folder's
// descriptor and its name there. A plain buffer, because the handler may use nothing that
// allocates.
char pendingTemporary[NAME_MAX + 1] = {};
volatile sig_atomic_t pendingFolder = -1;

void RemoveTemporaryAndEnd(int signalNumber) {
  if (pendingFolder >= 0) unlinkat(pendingFolder, pendingTemporary, 0);
  pendingFolder = -1;
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);  // delivered, and fatal, as soon as the handler returns
}

// The ending signals, held back while the temporary file is named, renamed or removed, so
// that its name and the pending record always agree when the handler runs.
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

// The new content on its way: a descriptor, and its name in the target's folder once it has
// one ("" while it is unnamed).
struct Temporary {
  int descriptor = -1;
  std::string name;
};

// Why the existing target cannot be replaced, or "" when it can.
std::string RefusalOf(const FinalName& target) {
  if (S_ISDIR(target.status.st_mode)) return "it is a folder";
  if (!S_ISREG(target.status.st_mode)) return "it is not a regular file";
  if (faccessat(target.folder, target.name.c_str(), W_OK, AT_EACCESS) != 0) {
    return "it may not be written";
  }
  std::string refusal = ForeignFileRefusal(target.folderStatus, target.status);
  if (refusal.empty() && target.status.st_nlink > 1 && OthersMayWrite(target.folderStatus)) {
    refusal =
        "it has other names and lies in a folder that others may write, so it is not "
        "written where it lies";
  }
  return refusal;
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

// Copies the target's access list to the descriptor, read from the very file that was
// checked; false with problem set when it cannot be kept.
bool KeepAccessList([[maybe_unused]] int descriptor, [[maybe_unused]] const FinalName& target,
                    [[maybe_unused]] std::string& problem) {
#if defined(__linux__)
  std::string ignored;
  const int old = OpenFinalName(target, O_RDONLY, 0, ignored);
  std::vector<char> list(1024);
  ssize_t size = -1;
  if (old >= 0) {
    size = fgetxattr(old, kAccessListAttribute, nullptr, 0);
    if (size > 0) list.resize(static_cast<std::size_t>(size));
    if (size > 0) size = fgetxattr(old, kAccessListAttribute, list.data(), list.size());
    close(old);
  } else {
    // Not readable by the user: read through the name, which was checked and is no link.
    const std::string path = target.folderPath + "/" + target.name;
    size = lgetxattr(path.c_str(), kAccessListAttribute, nullptr, 0);
    if (size > 0) list.resize(static_cast<std::size_t>(size));
    if (size > 0) size = lgetxattr(path.c_str(), kAccessListAttribute, list.data(), list.size());
  }
  if (size > 0 && fsetxattr(descriptor, kAccessListAttribute, list.data(),
                            static_cast<std::size_t>(size), 0) != 0) {
    problem = std::string("its access list could not be kept: ") + std::strerror(errno);
    return false;
  }
#endif  // elsewhere files carry no access lists
  return true;
}

// Gives the new file what the old one had: owner and group (before the mode, since a change
// of owner clears the set-id bits), mode without the set-id bits and access list. Not root, a
// user may give a file only a group of their own and no other owner; then the line says so.
bool KeepWhatTheFileHad(int descriptor, const FinalName& target, std::string& problem) {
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
  if (fchmod(descriptor, old.st_mode & 07777 & ~kSetIdBits) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  return KeepAccessList(descriptor, target, problem);
}

// A name for the temporary file beside the target that nothing has yet.
std::string TemporaryName(const FinalName& target) {
  static std::minstd_rand next(std::random_device{}());
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = "." + target.name.substr(0, kNameKeptInTemporary) + ".bgf-";
  for (int i = 0; i < 6; ++i) name += kLetters[next() % (sizeof kLetters - 1)];
  return name;
}

// Names the temporary file for the signal handler, with the ending signals held.
void MarkPending(const FinalName& target, const std::string& name) {
  std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
  pendingFolder = target.folder;
}

// Makes a new file with a fresh name in the target's folder; false with errno set.
bool CreateNamedTemporary(const FinalName& target, Temporary& temporary) {
  for (int tried = 0; tried < kTemporaryNamesTried; ++tried) {
    const std::string name = TemporaryName(target);
    const EndingSignalsHeld held;
    temporary.descriptor = openat(target.folder, name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (temporary.descriptor >= 0) {
      temporary.name = name;
      MarkPending(target, name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Makes the temporary file in the target's folder, unnamed where the file system can; false
// with problem set when the folder takes no new file.
bool CreateTemporary(const FinalName& target, Temporary& temporary, std::string& problem) {
#if defined(O_TMPFILE)
  // An unnamed file can be named in the end by root, or through /proc by anyone.
  const bool canBeNamed = geteuid() == 0 || access("/proc/self/fd", F_OK) == 0;
  temporary.descriptor =
      canBeNamed ? openat(target.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
  if (!canBeNamed) errno = EOPNOTSUPP;
  if (temporary.descriptor >= 0) return true;
  // A file system without unnamed files answers with one of these; others are real refusals.
  const bool unnamedUnsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
  if (unnamedUnsupported && CreateNamedTemporary(target, temporary)) return true;
#else
  if (CreateNamedTemporary(target, temporary)) return true;
#endif
  problem =
      "no new file can be made in its folder " + target.folderPath + ": " + std::strerror(errno);
  return false;
}

// Gives an unnamed temporary file a fresh name in the target's folder, ready for the rename;
// false with problem set.
bool NameTemporary([[maybe_unused]] const FinalName& target, Temporary& temporary,
                   std::string& problem) {
  if (!temporary.name.empty()) return true;
#if defined(__linux__)
  const std::string self = "/proc/self/fd/" + std::to_string(temporary.descriptor);
  for (int tried = 0; tried < kTemporaryNamesTried; ++tried) {
    const std::string name = TemporaryName(target);
    const EndingSignalsHeld held;
    // Linking a descriptor by itself needs a privilege; its /proc name does not.
    if (linkat(temporary.descriptor, "", target.folder, name.c_str(), AT_EMPTY_PATH) == 0 ||
        linkat(AT_FDCWD, self.c_str(), target.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary.name = name;
      MarkPending(target, name);
      return true;
    }
    if (errno != EEXIST) break;
  }
#else
  errno = EOPNOTSUPP;
#endif
  problem = std::strerror(errno);
  return false;
}

// Renames the temporary file to the target when `keep`, or removes whatever name it has;
// false with problem set when the rename fails (the temporary file is then removed).
bool FinishTemporary(const FinalName& target, const Temporary& temporary, bool keep,
                     std::string& problem) {
  const EndingSignalsHeld held;
  pendingFolder = -1;
  if (temporary.name.empty()) return false;  // never named: closing it left nothing
  if (keep &&
      renameat(target.folder, temporary.name.c_str(), target.folder, target.name.c_str()) == 0) {
    return true;
  }
  if (keep) problem = std::strerror(errno);
  unlinkat(target.folder, temporary.name.c_str(), 0);
  return false;
}

// Writes the bytes to a new file beside the target with what the target had, and renames it
// over the target once it is complete.
bool ReplaceByRename(const FinalName& target, const std::string& bytes, std::string& problem) {
  const TemporaryRemovedOnSignal removedOnSignal;
  Temporary temporary;
  if (!CreateTemporary(target, temporary, problem)) return false;
  bool written = KeepWhatTheFileHad(temporary.descriptor, target, problem);
  if (written) {
    written = WriteAll(temporary.descriptor, bytes) && fsync(temporary.descriptor) == 0;
    if (!written) problem = WriteProblem(errno);
  }
  if (written) written = NameTemporary(target, temporary, problem);
  const int closeError = close(temporary.descriptor) == 0 ? 0 : errno;
  if (written && closeError != 0) {
    problem = std::strerror(closeError);
    written = false;
  }
  return FinishTemporary(target, temporary, written, problem) && written;
}

// Writes the bytes over the file itself, so that every other name of it sees them: the whole
// new size is reserved first, and a file that cannot take it is left as it was. The ending
// signals wait until the file is complete.
bool ReplaceInPlace(const FinalName& target, const std::string& bytes, std::string& problem,
                    bool& untouched) {
  const int descriptor = OpenFinalName(target, O_WRONLY, 0, problem);
  if (descriptor < 0) return false;
  const auto size = static_cast<off_t>(bytes.size());
  // Where the file system cannot reserve room ahead, the write goes on as a plain write.
#if defined(__linux__)
  if (size > 0 && fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    problem = WriteProblem(errno);
    close(descriptor);
    return false;
  }
#endif
  const EndingSignalsHeld held;
  untouched = false;
  const mode_t mode = target.status.st_mode & 07777;
  const bool written = ((mode & kSetIdBits) == 0 || fchmod(descriptor, mode & ~kSetIdBits) == 0) &&
                       WriteAll(descriptor, bytes) && ftruncate(descriptor, size) == 0 &&
                       fsync(descriptor) == 0;
  const int writeError = errno;
  const bool closed = close(descriptor) == 0;
  if (written && closed) return true;
  problem = WriteProblem(written ? errno : writeError);
  return false;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem,
                 bool& untouched) {
  untouched = true;
  FinalName target;
  if (!FindFinalName(path, FinalLinks::kFollowOwnOnly, target, problem)) return false;
  if (target.exists) {
    problem = RefusalOf(target);
    if (!problem.empty()) return false;
  }
  const FileSizeSignalIgnored overLimitFails;
  // A file with other names is changed where it lies; a new file would part it from them.
  if (target.exists && target.status.st_nlink > 1) {
    return ReplaceInPlace(target, bytes, problem, untouched);
  }
  return ReplaceByRename(target, bytes, problem);
}

}  // namespace zolt::platform
