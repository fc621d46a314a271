#include "tools/bgf/bgf_commands.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

#include "core/log.h"
#include "files/bigfile_format.h"
#include "files/read_only_file.h"
#include "platform/replace_file.h"
#include "tools/bgf/archive_writer.h"
#include "tools/bgf/name_escapes.h"

namespace zolt::bgf {

constexpr std::size_t kMaxMembers = std::numeric_limits<uint16_t>::max();

static const char kUsage[] =
    "usage: bgf create ARCHIVE FILE...      pack the files into ARCHIVE (replacing it), each\n"
    "                                       stored under its file name in upper case\n"
    "       bgf list ARCHIVE                show each stored name and its length in bytes\n"
    "       bgf extract ARCHIVE NAME [OUT]  write the sub file NAME to OUT (default: NAME)\n";

// The whole file as bytes; false when it is missing, not a regular file, unreadable or a
// link that another user made in a folder others may write. A FIFO or a device is refused
// without waiting on it: it could block or never end.
static bool ReadBytes(const std::string& path, std::string& bytes) {
  std::FILE* file = OpenForReading(path);
  if (file == nullptr) return false;
  bytes.clear();
  char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    bytes.append(block, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// Replaces the file with the bytes, or says on err why it cannot and leaves it as it was.
static bool WriteBytes(const std::string& path, const std::string& bytes, std::ostream& err) {
  std::string problem;
  bool untouched = true;
  if (platform::ReplaceFile(path, bytes, problem, untouched)) return true;
  err << "bgf: cannot write " << path << ": " << problem
      << (untouched ? "; nothing there was changed\n" : "; it is now only partly written\n");
  return false;
}

// True for a name that, taken as a path, stays below the current folder: not absolute and
// without a ".." part.
static bool StaysInFolder(const std::string& name) {
  const std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const std::filesystem::path& part : path) {
    if (part == "..") return false;
  }
  return true;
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
    if (!StaysInFolder(name)) {
      err << "bgf: " << path << ": stored name \"" << EscapeName(name)
          << "\" would lead outside the folder it is extracted in\n";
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
  return WriteBytes(archive, BuildArchive(members), err) ? kExitOk : kExitFailure;
}

// One directory entry of an archive read whole.
struct DirectoryEntry {
  BigfileEntry fields;
  bool inside = false;  // its name field and data lie wholly inside the archive
  SubFileSpan span;     // where they lie, when inside
};

// An archive read whole, with the entries of its directory that lie inside it.
struct ArchiveContents {
  std::string bytes;
  std::vector<DirectoryEntry> entries;
  uint16_t declaredEntries = 0;  // N, which may reach outside the archive
};

// Reads the archive and its directory; false, with a line on err, when it cannot be read or
// is no Bigfile.
static bool ReadArchive(const std::string& archive, ArchiveContents& contents, std::ostream& err) {
  std::string& bytes = contents.bytes;
  if (!ReadBytes(archive, bytes)) {
    err << "bgf: cannot read " << archive << "\n";
    return false;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < static_cast<std::size_t>(kBigfileTrailerSize) ||
      bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) ||
      !HasBigfileMagic(data + bytes.size() - kBigfileMagic.size())) {
    err << "bgf: " << archive << " is not a Bigfile\n";
    return false;
  }
  const auto size = static_cast<int32_t>(bytes.size());
  const BigfileTrailer trailer = DecodeBigfileTrailer(data + size - kBigfileTrailerSize);
  const int64_t start = BigfileDirectoryStart(size, trailer.directoryDistance);
  const int32_t count = SearchableEntryCount(size, start, trailer.entryCount);
  contents.declaredEntries = trailer.entryCount;
  for (int32_t i = 0; i < count; ++i) {
    DirectoryEntry entry;
    entry.fields = DecodeBigfileEntry(data + start + int64_t{i} * kBigfileEntrySize);
    entry.inside = LocateSubFile(size, entry.fields, entry.span);
    contents.entries.push_back(entry);
  }
  return true;
}

// The 50-byte name field of an entry that lies inside the archive.
static std::string_view NameField(const ArchiveContents& contents, const DirectoryEntry& entry) {
  return std::string_view(contents.bytes).substr(entry.span.nameStart, kBigfileNameSize);
}

// The stored name for display: the whole field without its padding blanks, zero bytes
// included, escaped so that it shows safely and reads back as the same field.
static std::string DisplayName(std::string_view field) {
  return EscapeName(field.substr(0, field.find_last_not_of(' ') + 1));
}

static int ListArchive(const std::string& archive, std::ostream& out, std::ostream& err) {
  ArchiveContents contents;
  if (!ReadArchive(archive, contents, err)) return kExitFailure;
  int status = kExitOk;
  for (std::size_t i = 0; i < contents.entries.size(); ++i) {
    const DirectoryEntry& entry = contents.entries[i];
    if (!entry.inside) {
      err << "bgf: entry " << i + 1 << " points outside the archive\n";
      status = kExitFailure;
      continue;
    }
    out << DisplayName(NameField(contents, entry)) << "\t" << entry.span.length << "\n";
  }
  if (contents.entries.size() < contents.declaredEntries) {
    err << "bgf: the directory of " << contents.declaredEntries
        << " entries reaches outside the archive; " << contents.entries.size() << " listed\n";
    status = kExitFailure;
  }
  return status;
}

// Finds the member as the library's lookup does (the first entry inside the archive whose
// checksum and name field equal the key made from the name), except that a name field with
// a zero byte can be matched too: the name is given as list shows it, escapes and all.
static int ExtractMember(const std::string& archive, const std::string& name,
                         const std::string& outPath, bool outPathGiven, std::ostream& err) {
  // Without an output path the stored name is the path: an archive made elsewhere must not
  // choose a place outside the current folder.
  if (!outPathGiven && (!StaysInFolder(name) || !StaysInFolder(UnescapeName(name)))) {
    err << "bgf: " << name << " would be written outside the current folder; give an output "
        << "path: bgf extract " << archive << " NAME OUT\n";
    return kExitFailure;
  }
  ArchiveContents contents;
  if (!ReadArchive(archive, contents, err)) return kExitFailure;
  const BigfileName key = MakeBigfileName(UnescapeName(name));
  const std::string_view keyBytes(reinterpret_cast<const char*>(key.data()), key.size());
  const uint16_t checksum = BigfileNameChecksum(key);
  for (const DirectoryEntry& entry : contents.entries) {
    if (!entry.inside || entry.fields.checksum != checksum) continue;
    if (NameField(contents, entry) != keyBytes) continue;
    const std::string data = contents.bytes.substr(entry.span.dataStart, entry.span.length);
    return WriteBytes(outPath, data, err) ? kExitOk : kExitFailure;
  }
  err << "bgf: " << name << " not found in " << archive << "\n";
  return kExitFailure;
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
    return ExtractMember(arguments[1], arguments[2], arguments[count - 1], count == 4, err);
  }
  err << kUsage;
  return kExitUsage;
}

}  // namespace zolt::bgf
