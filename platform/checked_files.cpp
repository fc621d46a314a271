#include "platform/checked_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/final_name.h"

namespace zolt::platform {

namespace {

// Why the folder may not hold the user's appended file, or "": one of another user's, who
// could swap the file under it at any time.
std::string ForeignFolderRefusal(const FinalName& found) {
  if (found.folderStatus.st_uid == geteuid()) return "";
  return "its folder " + found.folderPath + " belongs to another user (user id " +
         std::to_string(found.folderStatus.st_uid) + ")";
}

// Writes the bytes at the end of the file; false with errno set when not all of them went.
// The kernel puts each write of an appending descriptor at the end, after what others wrote.
bool WriteAtEnd(int descriptor, const std::string& bytes, off_t& end, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(count);
    end = lseek(descriptor, 0, SEEK_CUR);
  }
  return true;
}

// Cuts the bytes that ended at `end` off again, when they are still the file's last.
void CutTornBytes(int descriptor, off_t end, std::size_t written) {
  struct stat now {};
  if (written == 0 || end < 0 || fstat(descriptor, &now) != 0 || now.st_size != end) return;
  [[maybe_unused]] const int ignored = ftruncate(descriptor, end - static_cast<off_t>(written));
}

}  // namespace

std::FILE* OpenRegularFileForReading(const std::string& path, std::string& problem) {
  FinalName found;
  if (!FindFinalName(path, FinalLinks::kFollowOwnOnly, found, problem)) return nullptr;
  if (!found.exists) {
    problem = std::strerror(ENOENT);
    return nullptr;
  }
  const int descriptor = OpenFinalName(found, O_RDONLY, 0, problem);
  if (descriptor < 0) return nullptr;
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    close(descriptor);
    return nullptr;
  }
  // Unbuffered: every read goes to the file as it is now, and a large read lands in the
  // caller's memory directly instead of passing through a stream buffer.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

AppendResult AppendToFile(const std::string& path, const std::string& bytes, std::string& problem) {
  FinalName found;
  if (!FindFinalName(path, FinalLinks::kRefuse, found, problem)) return AppendResult::kNotOpened;
  problem = ForeignFolderRefusal(found);
  if (!problem.empty()) return AppendResult::kNotOpened;
  const int descriptor = OpenFinalName(found, O_WRONLY | O_APPEND | O_CREAT, 0666, problem);
  if (descriptor < 0) return AppendResult::kNotOpened;
  const FileSizeSignalIgnored overLimitFails;
  off_t end = -1;
  std::size_t written = 0;
  const bool complete = WriteAtEnd(descriptor, bytes, end, written);
  const int writeError = errno;
  if (!complete) CutTornBytes(descriptor, end, written);
  const bool closed = close(descriptor) == 0;
  if (complete && closed) return AppendResult::kAppended;
  problem = WriteProblem(complete ? errno : writeError);
  return AppendResult::kNotWritten;
}

}  // namespace zolt::platform
