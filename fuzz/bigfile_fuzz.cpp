// The Bigfile reader on arbitrary archive bytes: open, look several names up, read in pieces
// and seek, compared with a reading of the same bytes in memory. Every handle must be free
// again afterwards and the reader must never write to the log.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "archive_model.h"
#include "core/memory.h"
#include "files/bigfile.h"
#include "fuzz_support.h"

namespace zolt::fuzz {

constexpr const char* kArchiveName = "fuzz.bgf";
// Sub files held open at once, so that reads through several handles interleave.
constexpr std::size_t kNamesLookedUp = 6;
// Bytes after each read's destination that must stay untouched.
constexpr std::size_t kGuardBytes = 8;
constexpr char kGuard = '\x5A';

struct OpenMember {
  uint16_t handle;
  std::string_view data;
  int32_t position;
};

// Reads count bytes at the member's position and checks that exactly what the model holds
// there arrived and that nothing was written beyond it.
static void CheckRead(OpenMember& member, int32_t count, const std::string& name) {
  const int64_t left = static_cast<int64_t>(member.data.size()) - member.position;
  const int64_t expected = std::clamp<int64_t>(count, 0, std::max<int64_t>(left, 0));
  std::string buffer(static_cast<std::size_t>(expected) + kGuardBytes, kGuard);
  Check(ReadSubFile(1, member.handle, buffer.data(), count) == kBigfileOk,
        "ReadSubFile failed on " + name);
  const std::string_view wanted =
      expected > 0 ? member.data.substr(static_cast<std::size_t>(member.position),
                                        static_cast<std::size_t>(expected))
                   : std::string_view();
  Check(std::string_view(buffer).substr(0, wanted.size()) == wanted,
        "ReadSubFile delivered other bytes of " + name);
  Check(buffer.find_first_not_of(kGuard, wanted.size()) == std::string::npos,
        "ReadSubFile wrote beyond the bytes it delivered of " + name);
  member.position += static_cast<int32_t>(expected);
}

// Reads, seeks and reads again through the member's handle.
static void ExerciseMember(OpenMember& member, const std::string& name) {
  const auto length = static_cast<int32_t>(member.data.size());
  Check(SubFileSize(1, member.handle) == length, "SubFileSize differs for " + name);
  CheckRead(member, 1, name);
  CheckRead(member, 7, name);
  CheckRead(member, -1, name);
  CheckRead(member, std::numeric_limits<int32_t>::max(), name);
  CheckRead(member, 1, name);  // at the end: nothing more
  Check(SeekSubFile(1, member.handle, length / 2) == kBigfileOk, "SeekSubFile refused " + name);
  member.position = length / 2;
  CheckRead(member, length, name);
  Check(SeekSubFile(1, member.handle, length + 1) == kBigfileSeekOutOfRange,
        "seek past the end accepted for " + name);
  Check(SeekSubFile(1, member.handle, -1) == kBigfileSeekOutOfRange,
        "seek before the start accepted for " + name);
  Check(SeekSubFile(1, member.handle, length) == kBigfileOk, "seek to the end refused");
  member.position = length;
  CheckRead(member, 3, name);
  Check(SeekSubFile(1, member.handle, 0) == kBigfileOk, "seek to the start refused");
  member.position = 0;
}

// A reader that found no archive in the bytes: nothing opens and nothing reads.
static void CheckRefusedArchive() {
  Check(BigfileSize(1) == 0, "a refused archive has a size");
  Check(OpenSubFile(1, "Fonts.fnt") == 0, "a sub file opened in a refused archive");
}

static void CheckEveryHandleFree() {
  for (uint8_t archive = 1; archive <= kArchiveHandleCount; ++archive) {
    Check(CloseBigfile(archive) == kBigfileInternalError, "an archive handle stayed open");
  }
  for (uint16_t subFile = 1; subFile <= kSubFileHandleCount; ++subFile) {
    Check(CloseSubFile(1, subFile) == kBigfileBadHandle, "a sub file handle stayed open");
  }
}

static void FuzzArchive(std::string_view bytes) {
  WriteFile(kArchiveName, bytes);
  const ArchiveModel model(bytes);
  const uint8_t archive = OpenBigfile(kArchiveName);
  Check(archive == model.OpenResult(), "OpenBigfile gave " + std::to_string(archive) +
                                           ", expected " + std::to_string(model.OpenResult()));
  if (archive != 1) {
    CheckRefusedArchive();
    return;
  }
  Check(BigfileSize(1) == static_cast<int32_t>(bytes.size()), "BigfileSize differs");

  std::vector<OpenMember> open;
  for (const std::string& name : model.NamesToTry(kNamesLookedUp)) {
    const uint16_t handle = OpenSubFile(1, name);
    const auto found = model.Find(name);
    Check((handle != 0) == found.has_value(), "OpenSubFile disagrees on \"" + name + "\"");
    if (handle == 0) continue;
    Check(handle == open.size() + 1, "sub file handles are not given lowest first");
    open.push_back({handle, *found, 0});
    ExerciseMember(open.back(), name);
  }
  // The handles read independently of each other, also once the others have moved.
  for (OpenMember& member : open) CheckRead(member, 5, "a member read again");

  // Without the archive open, the sub files keep their handles but read nothing.
  for (const OpenMember& member : open) {
    char byte = kGuard;
    Check(ReadSubFile(2, member.handle, &byte, 1) == kBigfileInternalError,
          "a read through an archive handle that is not open succeeded");
    Check(byte == kGuard && SubFileSize(2, member.handle) == 0, "a closed archive was read");
  }
  for (const OpenMember& member : open) {
    Check(CloseSubFile(1, member.handle) == kBigfileOk, "CloseSubFile failed");
    Check(CloseSubFile(1, member.handle) == kBigfileBadHandle, "a sub file closed twice");
  }
  Check(CloseBigfile(1) == kBigfileOk, "CloseBigfile failed");
}

}  // namespace zolt::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zolt::fuzz::StartFuzzing(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace zolt::fuzz;
  const InWorkDirectory inside;
  const int32_t memoryBefore = zolt::allocatedMemory;
  FuzzArchive(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckEveryHandleFree();
  Check(zolt::allocatedMemory == memoryBefore, "the reader left counted memory behind");
  CheckLog({}, "bigfile reader");
  return 0;
}
