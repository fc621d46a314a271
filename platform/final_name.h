// The last part of a path, found through its opened folder, so that what is checked is what is
// opened: the files that the programs read and write on a user's behalf go through it. Its
// types are the system's own; callers outside platform/ use checked_files.h and replace_file.h.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace zolt::platform {

// What becomes of a link at the end of the path.
enum class FinalLinks {
  kFollowOwnOnly,  // followed, except one that another user made in a folder others may write
  kRefuse,         // never followed
};

// A name in an opened folder, and what the name was when it was looked at.
class FinalName {
 public:
  FinalName() = default;
  ~FinalName();
  FinalName(const FinalName&) = delete;
  FinalName& operator=(const FinalName&) = delete;

  int folder = -1;         // the opened folder that holds the name
  std::string folderPath;  // the folder as a person would name it
  std::string name;        // the name inside the folder
  struct stat folderStatus {};
  bool exists = false;    // something other than a link has the name
  struct stat status {};  // what has the name, when it exists
};

// Finds the last part of path, following its links under `links` one by one, each looked at
// in its own opened folder (the folders on the way are left to the kernel's rules). False,
// with problem set for a line about the path, when a link may not be followed, a folder
// cannot be opened or the name cannot be looked at.
bool FindFinalName(const std::string& path, FinalLinks links, FinalName& found,
                   std::string& problem);

// True when someone other than the user may add, remove or rename names in the folder: it is
// writable by its group or by everyone, or it belongs to someone else.
bool OthersMayWrite(const struct stat& folder);

// Why content may not be written into the file for the user, or "": in a folder that others
// may write, a file that belongs to neither the user nor the folder's owner may have been put
// there for the user to fill, so the new content would be handed to its owner.
std::string ForeignFileRefusal(const struct stat& folder, const struct stat& file);

// Opens the name in its folder with flags (never following a link and never blocking on a
// FIFO or a device) and checks the descriptor: a regular file, and, when the name existed,
// the very file that was looked at, and, when it is opened for writing, no file of another
// user that ForeignFileRefusal refuses; blocking is switched back on after the checks. -1 with
// problem set otherwise.
int OpenFinalName(const FinalName& found, int flags, mode_t mode, std::string& problem);

// While one lives, a write past the process's file-size limit (ulimit -f) fails with EFBIG
// instead of ending the process by SIGXFSZ, so that the writer can clean up and say why.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored();
  ~FileSizeSignalIgnored();
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  void (*earlier_)(int) = nullptr;
};

// The reason a write failed, for a line: strerror's, but the file-size limit named.
std::string WriteProblem(int error);

}  // namespace zolt::platform
