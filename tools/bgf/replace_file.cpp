#include "tools/bgf/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zolt::bgf {

namespace fs = std::filesystem;

// Room left in a file name for the target's own name inside the temporary file's name.
constexpr std::size_t kNameKeptInTemporary = 200;

// The file a write to path would reach: a link is followed to the file it points to.
static fs::path WriteTarget(const std::string& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  const fs::path target = fs::weakly_canonical(path, error);
  return error ? fs::path(path) : target;
}

// Why the target cannot be replaced, or "" when it can: a folder, a FIFO or a device is never
// replaced by a plain file, and a file the user may not write stays as it is.
static std::string RefusalOf(const fs::path& target, mode_t& mode) {
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) return "";
    return std::strerror(errno);
  }
  if (S_ISDIR(status.st_mode)) return "it is a folder";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if (access(target.c_str(), W_OK) != 0) return "it may not be written";
  mode = status.st_mode & 07777;
  return "";
}

// The permissions a newly created file gets.
static mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes every byte to the descriptor; false with errno set when one could not be written.
static bool WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Writes the bytes to a new file beside the target, with the target's permissions, and
// closes it; false with errno set, and the new file removed, when any step fails.
static bool WriteTemporary(const fs::path& target, const std::string& bytes, mode_t mode,
                           std::string& temporary) {
  const std::string name = target.filename().string().substr(0, kNameKeptInTemporary);
  temporary = (target.parent_path() / ("." + name + ".bgf-XXXXXX")).string();
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return false;
  const bool written =
      fchmod(descriptor, mode) == 0 && WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  const int writeError = errno;
  const bool closed = close(descriptor) == 0;
  if (written && closed) return true;
  const int failure = written ? errno : writeError;
  unlink(temporary.c_str());
  errno = failure;
  return false;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem) {
  const fs::path target = WriteTarget(path);
  mode_t mode = NewFileMode();
  problem = RefusalOf(target, mode);
  if (!problem.empty()) return false;
  std::string temporary;
  if (!WriteTemporary(target, bytes, mode, temporary)) {
    problem = std::strerror(errno);
    return false;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    problem = std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace zolt::bgf
