#include "files/bigfile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "core/strings.h"
#include "files/bigfile_format.h"
#include "files/read_only_file.h"

namespace zolt {

// Directory entries fetched by one read of a lookup.
constexpr int32_t kEntriesPerRead = 400;

namespace {

// An archive handle is in use while its file is open.
struct ArchiveSlot {
  std::FILE* file = nullptr;
  int32_t size = 0;            // S
  int64_t directoryStart = 0;  // S - 1 - D, which a broken trailer may put outside the file
  uint16_t entryCount = 0;     // N
};

// A sub file handle is free while dataStart is 0; a found sub file's data always follows its
// 50-byte name field, so it never starts at 0.
struct SubFileSlot {
  int32_t dataStart = 0;
  int32_t length = 0;    // A
  int32_t position = 0;  // from the data start, 0 to A
};

}  // namespace

static std::array<ArchiveSlot, kArchiveHandleCount> archives;
static std::array<SubFileSlot, kSubFileHandleCount> subFiles;

// The archive behind a handle, or null when the handle is outside 1 to 10 or not open.
static ArchiveSlot* FindOpenArchive(uint8_t archive) {
  if (archive < 1 || archive > kArchiveHandleCount) return nullptr;
  ArchiveSlot& slot = archives[archive - 1];
  return slot.file != nullptr ? &slot : nullptr;
}

// The sub file behind a handle, or null when the handle is outside 1 to 500 or free.
static SubFileSlot* FindOpenSubFile(uint16_t subFile) {
  if (subFile < 1 || subFile > kSubFileHandleCount) return nullptr;
  SubFileSlot& slot = subFiles[subFile - 1];
  return slot.dataStart != 0 ? &slot : nullptr;
}

// The lowest free handle number, or 0 when every one is taken.
template <typename Slots, typename IsFree>
static int LowestFreeHandle(const Slots& slots, IsFree isFree) {
  const auto free = std::find_if(slots.begin(), slots.end(), isFree);
  return free == slots.end() ? 0 : static_cast<int>(free - slots.begin()) + 1;
}

// Reads S, N and D of a freshly opened file: kBigfileOk, or the code OpenBigfile returns.
static uint8_t ReadTrailer(ArchiveSlot& slot) {
  const int64_t size = ReadOnlyFileSize(slot.file);
  // Positions are 32-bit signed, so the end of a larger file cannot be reached.
  if (size < 0 || size > std::numeric_limits<int32_t>::max()) return kBigfileInternalError;
  uint8_t trailer[kBigfileTrailerSize];
  uint8_t* magic = trailer + kTrailerMagicOffset;
  if (!ReadAt(slot.file, size - 4, magic, 4)) return kBigfileInternalError;
  if (!HasBigfileMagic(magic)) return kBigfileNotABigfile;
  // Between 4 and 9 bytes ending in ".BGF": there is no N or D to read.
  if (!ReadAt(slot.file, size - kBigfileTrailerSize, trailer, kTrailerMagicOffset)) {
    return kBigfileInternalError;
  }
  const BigfileTrailer fields = DecodeBigfileTrailer(trailer);
  slot.size = static_cast<int32_t>(size);
  slot.entryCount = fields.entryCount;
  slot.directoryStart = BigfileDirectoryStart(slot.size, fields.directoryDistance);
  return kBigfileOk;
}

// The stored name counts only up to a zero byte, so a field holding one is shorter than the
// 50-byte key and never equals it.
static bool NameFieldMatches(const BigfileName& field, const BigfileName& key) {
  return std::find(field.begin(), field.end(), 0) == field.end() && field == key;
}

// Searches the directory on disk from its first entry, a run of entries per read; the first
// entry whose checksum and name field match the key wins. Entries that point outside the
// archive never match.
static bool FindSubFile(const ArchiveSlot& archive, const BigfileName& key, SubFileSpan& span) {
  const uint16_t checksum = BigfileNameChecksum(key);
  const int32_t count =
      SearchableEntryCount(archive.size, archive.directoryStart, archive.entryCount);
  uint8_t run[kEntriesPerRead * kBigfileEntrySize];
  for (int32_t first = 0; first < count; first += kEntriesPerRead) {
    const int32_t entries = std::min(kEntriesPerRead, count - first);
    const int64_t position = archive.directoryStart + int64_t{first} * kBigfileEntrySize;
    if (!ReadAt(archive.file, position, run, std::size_t(entries) * kBigfileEntrySize)) {
      return false;
    }
    for (int32_t i = 0; i < entries; ++i) {
      const BigfileEntry entry = DecodeBigfileEntry(run + i * kBigfileEntrySize);
      if (entry.checksum != checksum || !LocateSubFile(archive.size, entry, span)) continue;
      BigfileName field;
      if (!ReadAt(archive.file, span.nameStart, field.data(), field.size())) return false;
      if (NameFieldMatches(field, key)) return true;
    }
  }
  return false;
}

void StartArchiveReader() {
  for (ArchiveSlot& slot : archives) {
    if (slot.file != nullptr) std::fclose(slot.file);
    slot = ArchiveSlot{};
  }
  subFiles.fill(SubFileSlot{});
}

uint8_t OpenBigfile(const std::string& fileName) {
  const int handle = LowestFreeHandle(archives, [](const ArchiveSlot& s) { return !s.file; });
  if (handle == 0) return kBigfileTooManyBigfiles;
  ArchiveSlot slot;
  slot.file = OpenForReading(CutText(fileName));
  if (slot.file == nullptr) return kBigfileNotFound;
  const uint8_t result = ReadTrailer(slot);
  if (result != kBigfileOk) {
    std::fclose(slot.file);
    return result;
  }
  archives[handle - 1] = slot;
  return static_cast<uint8_t>(handle);
}

uint8_t CloseBigfile(uint8_t archive) {
  if (archive > kArchiveHandleCount) return kBigfileBadHandle;
  ArchiveSlot* slot = FindOpenArchive(archive);
  if (slot == nullptr) return kBigfileInternalError;
  const bool closed = std::fclose(slot->file) == 0;
  *slot = ArchiveSlot{};
  return closed ? kBigfileOk : kBigfileInternalError;
}

uint16_t OpenSubFile(uint8_t archive, const std::string& name) {
  const BigfileName key = MakeBigfileName(name);
  const ArchiveSlot* slot = FindOpenArchive(archive);
  SubFileSpan span;
  if (slot == nullptr || !FindSubFile(*slot, key, span)) return 0;
  const int handle =
      LowestFreeHandle(subFiles, [](const SubFileSlot& s) { return s.dataStart == 0; });
  if (handle == 0) return 0;
  subFiles[handle - 1] = SubFileSlot{span.dataStart, span.length, 0};
  return static_cast<uint16_t>(handle);
}

uint8_t CloseSubFile(uint8_t /*archive*/, uint16_t subFile) {
  SubFileSlot* slot = FindOpenSubFile(subFile);
  if (slot == nullptr) return kBigfileBadHandle;
  *slot = SubFileSlot{};
  return kBigfileOk;
}

uint8_t ReadSubFile(uint8_t archive, uint16_t subFile, void* destination, int32_t count) {
  SubFileSlot* slot = FindOpenSubFile(subFile);
  if (slot == nullptr) return kBigfileBadHandle;
  const int32_t wanted = std::clamp(count, 0, slot->length - slot->position);
  const ArchiveSlot* file = FindOpenArchive(archive);
  if (file == nullptr) return kBigfileInternalError;
  // The span was checked against the archive it was found in; the archive named here may
  // be another one, and a read past its end fails rather than delivering part.
  const int64_t position = int64_t{slot->dataStart} + slot->position;
  if (!ReadAt(file->file, position, destination, static_cast<std::size_t>(wanted))) {
    return kBigfileInternalError;
  }
  slot->position += wanted;
  return kBigfileOk;
}

uint8_t SeekSubFile(uint8_t /*archive*/, uint16_t subFile, int32_t offset) {
  SubFileSlot* slot = FindOpenSubFile(subFile);
  if (slot == nullptr) return kBigfileBadHandle;
  if (offset < 0 || offset > slot->length) return kBigfileSeekOutOfRange;
  slot->position = offset;
  return kBigfileOk;
}

int32_t SubFileSize(uint8_t archive, uint16_t subFile) {
  const SubFileSlot* slot = FindOpenSubFile(subFile);
  if (FindOpenArchive(archive) == nullptr || slot == nullptr) return 0;
  return slot->length;
}

int32_t BigfileSize(uint8_t archive) {
  const ArchiveSlot* slot = FindOpenArchive(archive);
  return slot != nullptr ? slot->size : 0;
}

std::string BigfileErrorText(uint8_t value) {
  switch (value) {
    case kBigfileOk:
      return "Ok";
    case kBigfileTooManyFiles:
      return "More than 500 files open";
    case kBigfileInternalError:
      return "Internal error";
    case kBigfileTooManyBigfiles:
      return "Too many bigfiles open";
    case kBigfileNotABigfile:
      return "File is not a Bigfile";
    case kBigfileWriteProtection:
      return "Write protection";
    case kBigfileBadHandle:
      return "Bad handle";
    case kBigfileSeekOutOfRange:
      return "Seek out of range";
    case kBigfileFileNotFound:
      return "File not found in Bigfile";
    case kBigfileNotFound:
      return "Bigfile not found";
    default:
      return "Not an Error. Handle number";
  }
}

}  // namespace zolt
