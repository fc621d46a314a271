/*
 * Predicts from an archive's bytes in memory what the reader should answer, with its own decoding
 * rather than the reader's. The constructor settles the open result and collects the usable
 * entries in directory order. Find, NamesToTry and LoadLog then work from these alone, giving the
 * expected data, names worth looking up and the expected log entries.
 */
#include "archive_model.h"

#include <algorithm>

#include "core/strings.h"
#include "files/io_messages.h"
#include "fuzz_support.h"

namespace zolt::fuzz {

constexpr std::size_t kNameSize = 50;
constexpr std::string_view kMagic = ".BGF";

// The 50-byte key of a requested name: a to z made upper case, padded with blanks.
static std::string KeyOf(std::string_view name) {
  std::string key(kNameSize, ' ');
  for (std::size_t i = 0; i < std::min(name.size(), kNameSize); ++i) {
    const char c = name[i];
    key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

static uint16_t ChecksumOf(std::string_view key) {
  uint32_t sum = 0;
  // A plain char may be signed, so without the cast a byte above 127 would lower the sum.
  for (const char c : key) sum += static_cast<uint8_t>(c);
  return static_cast<uint16_t>(sum);
}

// The checks keep the reader's order, magic before full trailer: six bytes ending in ".BGF" give
// 247, six others give 249.
ArchiveModel::ArchiveModel(std::string_view bytes) : bytes_(bytes) {
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (size < 4) {
    openResult_ = 247;
    return;
  }
  if (bytes.substr(bytes.size() - 4) != kMagic) {
    openResult_ = 249;
    return;
  }
  if (size < 10) {
    openResult_ = 247;
    return;
  }
  // The handle the reader returns when no other archive is open, as the lowest free one comes
  // first.
  openResult_ = 1;
  const uint16_t count = LoadUint16(bytes, bytes.size() - 10);
  const int64_t directory = size - 1 - int64_t{LoadUint32(bytes, bytes.size() - 8)};
  for (int64_t i = 0; i < count; ++i) {
    const int64_t at = directory + 10 * i;
    // In 100 bytes with the directory at 75, the entries at 75 and 85 are taken and the one at 95
    // ends the loop.
    if (directory < 0 || at + 10 > size) break;
    const auto position = static_cast<std::size_t>(at);
    const auto length = static_cast<int32_t>(LoadUint32(bytes, position + 2));
    const int64_t dataEnd = size - 1 - int64_t{LoadUint32(bytes, position + 6)};
    const int64_t dataStart = dataEnd - length;
    const int64_t nameStart = dataStart - static_cast<int64_t>(kNameSize);
    // A bad entry is passed over, not the end of the directory. The test must come before the
    // casts below, which would turn a negative start into a huge offset.
    if (length < 0 || nameStart < 0) continue;
    entries_.push_back(
        {LoadUint16(bytes, position), bytes.substr(static_cast<std::size_t>(nameStart), kNameSize),
         bytes.substr(static_cast<std::size_t>(dataStart), static_cast<std::size_t>(length))});
  }
}

std::optional<std::string_view> ArchiveModel::Find(std::string_view name) const {
  if (openResult_ != 1) return std::nullopt;
  const std::string key = KeyOf(name);
  const uint16_t checksum = ChecksumOf(key);
  // Directory order decides between duplicates: the first match hides later ones.
  for (const Entry& entry : entries_) {
    // A stored name ends at a zero byte, so a field holding one is shorter than any key.
    const bool hasZero = entry.nameField.find('\0') != std::string_view::npos;
    if (entry.checksum == checksum && !hasZero && entry.nameField == key) return entry.data;
  }
  return std::nullopt;
}

std::vector<std::string> ArchiveModel::NamesToTry(std::size_t count) const {
  std::vector<std::string> names;
  // The first entries, and the last, which a long directory keeps beyond the reader's first
  // run of entries.
  std::vector<std::size_t> picked;
  for (std::size_t i = 0; i < std::min(count, entries_.size()); ++i) picked.push_back(i);
  // With count 2 and five entries, this picks 0, 1 and 4.
  if (entries_.size() > count) picked.push_back(entries_.size() - 1);
  for (const std::size_t i : picked) {
    std::string name(entries_[i].nameField);
    // For a field of blanks the search gives npos, and adding 1 wraps to 0, so the whole name is
    // erased.
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    names.push_back(name);
  }
  // Only the first 50 characters of a name count.
  if (!entries_.empty()) names.push_back(std::string(entries_[0].nameField) + "BEYOND FIFTY");
  // These are tried even when the archive has no usable entry.
  for (const char* fixed : {"Fonts.fnt", "", "A"}) names.emplace_back(fixed);
  return names;
}

std::vector<LogEntry> ArchiveModel::LoadLog(const std::string& subFileName,
                                            const std::string& bigfileName, int reads) const {
  std::vector<LogEntry> log;
  if (openResult_ != 1) {
    const std::string error = openResult_ == 249 ? "File is not a Bigfile" : "Internal error";
    log.push_back({ioErrorTitle, CutText(readAccessText + "\r\rInternal error message : \r" +
                                         error + "\r\rFile : " + bigfileName)});
  }
  // A name is found only in an archive that opened, so the log is still empty here. An archive
  // that fails to open goes on to log the sub file error too, as the loader does.
  if (Find(subFileName)) return log;
  log.push_back(
      {ioErrorTitle, CutText(readAccessText + "\r\rError occured while open sub file \"" +
                             subFileName + "\" of main file \"" + bigfileName + "\" ! ")});
  const LogEntry readError = {
      "I/O Error !", CutText("An error occured when trying to load sub file \"" + subFileName +
                             "\" from main file \"" + bigfileName + "\" ! ")};
  // The loader logs each refused read: one for the body, and a second when the trailer is read
  // apart.
  log.insert(log.end(), static_cast<std::size_t>(reads), readError);
  return log;
}

}  // namespace zolt::fuzz
