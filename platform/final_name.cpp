#include "platform/final_name.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

namespace zolt::platform {

namespace fs = std::filesystem;

namespace {

// Links followed one after the other before the chain counts as a loop, as the kernel does.
constexpr int kMostLinksFollowed = 40;

// A folder is opened only to look names up in it, which needs no right to list it.
#if defined(O_PATH)
constexpr int kFolderOpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The folder that holds path, as a person would name it.
fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// True when the link may not be followed: another user made it in a folder that others may
// write, and that user is not the folder's owner (the one a user trusts with the folder).
bool IsForeignLink(const struct stat& link, const struct stat& folder) {
  return OthersMayWrite(folder) && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

// The text of the link `name` in the folder; false with problem set.
bool ReadLinkText(int folder, const std::string& name, const struct stat& link, std::string& text,
                  std::string& problem) {
  std::vector<char> buffer(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) +
                           1);
  const ssize_t length = readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
  if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
    problem = length < 0 ? std::strerror(errno) : "its link changed while it was read";
    return false;
  }
  text.assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

// The refusal of a link that another user made in a folder others may write.
std::string ForeignLinkRefusal(const std::string& folder, const struct stat& link) {
  return "it is a link in the shared folder " + folder + " made by another user (user id " +
         std::to_string(link.st_uid) + "), which is not followed";
}

// Opens the folder at path one part after the other, each looked at in the folder before it,
// so that a link on the way is followed under the same rule as a link at the end; -1 with
// problem set.
int OpenFolder(const fs::path& path, std::string& problem) {
  std::deque<std::string> rest;
  for (const fs::path& part : path.relative_path()) rest.push_back(part.string());
  int folder = open(path.is_absolute() ? "/" : ".", kFolderOpenFlags);
  fs::path reached = path.is_absolute() ? fs::path("/") : fs::path();
  int linksFollowed = 0;
  while (folder >= 0 && !rest.empty()) {
    const std::string part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    struct stat status {};
    struct stat here {};
    if (fstatat(folder, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstat(folder, &here) != 0) {
      problem = std::strerror(errno);
      close(folder);
      return -1;
    }
    if (!S_ISLNK(status.st_mode)) {
      const int next = openat(folder, part.c_str(), kFolderOpenFlags | O_NOFOLLOW);
      close(folder);
      folder = next;
      reached /= part;
      continue;
    }
    std::string text;
    if (IsForeignLink(status, here)) {
      problem = ForeignLinkRefusal(reached.empty() ? "." : reached.string(), status);
    } else if (++linksFollowed > kMostLinksFollowed) {
      problem = std::strerror(ELOOP);
    } else if (ReadLinkText(folder, part, status, text, problem)) {
      const fs::path target(text);
      std::vector<std::string> parts;
      for (const fs::path& targetPart : target.relative_path())
        parts.push_back(targetPart.string());
      rest.insert(rest.begin(), parts.begin(), parts.end());
      if (target.is_absolute()) {
        close(folder);
        folder = open("/", kFolderOpenFlags);
        reached = "/";
      }
      continue;
    }
    close(folder);
    return -1;
  }
  if (folder < 0) problem = std::strerror(errno);
  return folder;
}

// Opens the folder of path and looks at its last part; false with problem set.
bool LookAt(const fs::path& path, FinalName& found, std::string& problem) {
  if (found.folder >= 0) close(found.folder);
  found.folderPath = FolderOf(path).string();
  found.name = path.filename().string();
  found.exists = false;
  if (found.name.empty() || found.name == "." || found.name == "..") {
    problem = "it is a folder";
    return false;
  }
  std::string why;
  found.folder = OpenFolder(found.folderPath, why);
  if (found.folder < 0 || fstat(found.folder, &found.folderStatus) != 0) {
    problem = "its folder " + found.folderPath +
              " cannot be opened: " + (found.folder < 0 ? why : std::strerror(errno));
    return false;
  }
  if (fstatat(found.folder, found.name.c_str(), &found.status, AT_SYMLINK_NOFOLLOW) == 0) {
    found.exists = true;
    return true;
  }
  if (errno == ENOENT) return true;
  problem = std::strerror(errno);
  return false;
}

// The path a link points to, read from its folder; false with problem set.
bool ReadLink(const FinalName& found, fs::path& next, std::string& problem) {
  std::string text;
  if (!ReadLinkText(found.folder, found.name, found.status, text, problem)) return false;
  const fs::path target(text);
  next = target.is_absolute() ? target : fs::path(found.folderPath) / target;
  return true;
}

}  // namespace

FinalName::~FinalName() {
  if (folder >= 0) close(folder);
}

bool OthersMayWrite(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || folder.st_uid != geteuid();
}

std::string ForeignFileRefusal(const struct stat& folder, const struct stat& file) {
  if (!OthersMayWrite(folder) || file.st_uid == geteuid() || file.st_uid == folder.st_uid) {
    return "";
  }
  return "it belongs to another user (user id " + std::to_string(file.st_uid) +
         ") in a folder that others may write, so it is not filled for them";
}

bool FindFinalName(const std::string& path, FinalLinks links, FinalName& found,
                   std::string& problem) {
  fs::path current = path;
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    if (!LookAt(current, found, problem)) return false;
    if (!found.exists || !S_ISLNK(found.status.st_mode)) return true;
    found.exists = false;
    if (links == FinalLinks::kRefuse) {
      problem = "it is a link, which is not followed";
      return false;
    }
    if (IsForeignLink(found.status, found.folderStatus)) {
      problem = ForeignLinkRefusal(found.folderPath, found.status);
      return false;
    }
    if (!ReadLink(found, current, problem)) return false;
  }
  problem = std::strerror(ELOOP);
  return false;
}

int OpenFinalName(const FinalName& found, int flags, mode_t mode, std::string& problem) {
  const int descriptor = openat(found.folder, found.name.c_str(),
                                flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (descriptor < 0) {
    // A name that was no link when it was looked at, and is one now, was swapped meanwhile;
    // a FIFO without a reader refuses a non-blocking open for writing.
    problem = errno == ELOOP    ? "it was replaced by a link while it was opened"
              : errno == ENXIO  ? "it is not a regular file"
              : errno == EISDIR ? "it is a folder"
                                : std::strerror(errno);
    return -1;
  }
  struct stat opened {};
  if (fstat(descriptor, &opened) != 0) {
    problem = std::strerror(errno);
  } else if (S_ISDIR(opened.st_mode)) {
    problem = "it is a folder";
  } else if (!S_ISREG(opened.st_mode)) {
    problem = "it is not a regular file";
  } else if (found.exists &&
             (opened.st_dev != found.status.st_dev || opened.st_ino != found.status.st_ino)) {
    problem = "it was replaced by another file while it was opened";
  } else if ((flags & O_ACCMODE) != O_RDONLY) {
    problem = ForeignFileRefusal(found.folderStatus, opened);
  }
  const int status = fcntl(descriptor, F_GETFL);
  if (problem.empty() && (status < 0 || fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0)) {
    problem = std::strerror(errno);
  }
  if (problem.empty()) return descriptor;
  close(descriptor);
  return -1;
}

FileSizeSignalIgnored::FileSizeSignalIgnored() : earlier_(signal(SIGXFSZ, SIG_IGN)) {}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
  if (earlier_ != SIG_ERR) signal(SIGXFSZ, earlier_);
}

std::string WriteProblem(int error) {
  if (error == EFBIG) return "it would pass the file-size limit of this process (ulimit -f)";
  return std::strerror(error);
}

}  // namespace zolt::platform
