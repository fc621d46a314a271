#include "tools/bgf/bgf_commands.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "core/log.h"
#include "files/bigfile.h"
#include "files/bigfile_format.h"
#include "tools/bgf/archive_writer.h"

namespace zolt::bgf {

constexpr std::size_t kMaxMembers = std::numeric_limits<uint16_t>::max();

static const char kUsage[] =
    "usage: bgf create ARCHIVE FILE...      pack the files into ARCHIVE (replacing it), each\n"
    "                                       stored under its file name in upper case\n"
    "       bgf list ARCHIVE                show each stored name and its length in bytes\n"
    "       bgf extract ARCHIVE NAME [OUT]  write the sub file NAME to OUT (default: NAME)\n";

// The whole file as bytes; false when it is missing, a directory or unreadable.
static bool ReadBytes(const std::string& path, std::string& bytes) {
  if (!FileExists(path)) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in.good() && !in.eof()) return false;
  bytes = content.str();
  return true;
}

// Writes the bytes, replacing the file; a file that could not be written completely is
// removed again.
static bool WriteBytes(const std::string& path, const std::string& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.good()) return true;
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

std::string StoredName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// Every check that can refuse the set comes before anything is written.
static int CreateArchive(const std::string& archive, const std::vector<std::string>& files,
                         std::ostream& err) {
  if (files.size() > kMaxMembers) {
    err << "bgf: " << files.size() << " files given; an archive holds at most " << kMaxMembers
        << "\n";
    return kExitFailure;
  }
  std::vector<ArchiveMember> members;
  std::map<std::string, std::string> pathByName;
  for (const std::string& path : files) {
    const std::string name = StoredName(path);
    if (name.empty() || name.size() > static_cast<std::size_t>(kBigfileNameSize)) {
      err << "bgf: " << path << ": stored name \"" << name << "\" is " << name.size()
          << " characters long; it must be 1 to " << kBigfileNameSize << "\n";
      return kExitFailure;
    }
    const auto [earlier, added] = pathByName.emplace(name, path);
    if (!added) {
      err << "bgf: " << earlier->second << " and " << path << " would both be stored as \"" << name
          << "\"\n";
      return kExitFailure;
    }
    ArchiveMember member{name, {}};
    if (!ReadBytes(path, member.data)) {
      err << "bgf: cannot read " << path << "\n";
      return kExitFailure;
    }
    members.push_back(std::move(member));
  }
  if (ArchiveSize(members) > std::numeric_limits<int32_t>::max()) {
    err << "bgf: the archive would reach 2 GB; positions in it are 32-bit\n";
    return kExitFailure;
  }
  if (!WriteBytes(archive, BuildArchive(members))) {
    err << "bgf: cannot write " << archive << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

// The stored name for display: up to a zero byte if any, trailing blanks dropped.
static std::string DisplayName(const uint8_t* field) {
  std::string name(reinterpret_cast<const char*>(field), kBigfileNameSize);
  name = name.substr(0, name.find('\0'));
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

static int ListArchive(const std::string& archive, std::ostream& out, std::ostream& err) {
  std::string bytes;
  if (!ReadBytes(archive, bytes)) {
    err << "bgf: cannot read " << archive << "\n";
    return kExitFailure;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < static_cast<std::size_t>(kBigfileTrailerSize) ||
      bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) ||
      !HasBigfileMagic(data + bytes.size() - kBigfileMagic.size())) {
    err << "bgf: " << archive << " is not a Bigfile\n";
    return kExitFailure;
  }
  const auto size = static_cast<int32_t>(bytes.size());
  const BigfileTrailer trailer = DecodeBigfileTrailer(data + size - kBigfileTrailerSize);
  const int64_t start = BigfileDirectoryStart(size, trailer.directoryDistance);
  const int32_t count = SearchableEntryCount(size, start, trailer.entryCount);
  int status = kExitOk;
  for (int32_t i = 0; i < count; ++i) {
    const BigfileEntry entry = DecodeBigfileEntry(data + start + int64_t{i} * kBigfileEntrySize);
    SubFileSpan span;
    if (!LocateSubFile(size, entry, span)) {
      err << "bgf: entry " << i + 1 << " points outside the archive\n";
      status = kExitFailure;
      continue;
    }
    out << DisplayName(data + span.nameStart) << "\t" << span.length << "\n";
  }
  if (count < trailer.entryCount) {
    err << "bgf: the directory of " << trailer.entryCount
        << " entries reaches outside the archive; " << count << " listed\n";
    status = kExitFailure;
  }
  return status;
}

// Extracts through the library's reader, so a member is found exactly as programs find it.
static int ExtractMember(const std::string& archive, const std::string& name,
                         const std::string& outPath, std::ostream& err) {
  const uint8_t handle = OpenBigfile(archive);
  if (handle > kBigfileLastHandleCode) {
    err << "bgf: " << archive << ": " << BigfileErrorText(handle) << "\n";
    return kExitFailure;
  }
  const uint16_t subFile = OpenSubFile(handle, name);
  std::string bytes(static_cast<std::size_t>(SubFileSize(handle, subFile)), '\0');
  const uint8_t read =
      subFile == 0 ? kBigfileOk
                   : ReadSubFile(handle, subFile, bytes.data(), static_cast<int32_t>(bytes.size()));
  CloseSubFile(handle, subFile);
  CloseBigfile(handle);
  if (subFile == 0) {
    err << "bgf: " << name << " not found in " << archive << "\n";
    return kExitFailure;
  }
  if (read != kBigfileOk) {
    err << "bgf: " << archive << ": " << BigfileErrorText(read) << " while reading " << name
        << "\n";
    return kExitFailure;
  }
  if (!WriteBytes(outPath, bytes)) {
    err << "bgf: cannot write " << outPath << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

int RunBgf(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const std::string command = arguments.empty() ? "" : arguments[0];
  const std::size_t count = arguments.size();
  // Asked for, the usage is the answer rather than a complaint.
  if (command == "--help" || command == "-h") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "create" && count >= 3) {
    return CreateArchive(arguments[1], {arguments.begin() + 2, arguments.end()}, err);
  }
  if (command == "list" && count == 2) return ListArchive(arguments[1], out, err);
  if (command == "extract" && (count == 3 || count == 4)) {
    return ExtractMember(arguments[1], arguments[2], arguments[count - 1], err);
  }
  err << kUsage;
  return kExitUsage;
}

}  // namespace zolt::bgf
