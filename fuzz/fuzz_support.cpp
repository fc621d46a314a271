/*
 * Runs fuzz inputs inside a private directory and checks what the library leaves there and in
 * memory. StartFuzzing must come first: it opens descriptors for the private and the start
 * directory, which InWorkDirectory then uses to switch into the one and back to the other. A
 * target writes its input with WriteFile, runs a loader, and hands the results to CheckLog and
 * CheckImage. Checks that do not hold end in Fail, which aborts the process, so code after a Check
 * may rely on its condition.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sanitizer/asan_interface.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/little_endian.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/startup.h"
#include "core/strings.h"
#include "files/bigfile.h"
#include "text/text_settings.h"

namespace zolt::fuzz {

// Every title the library writes to the log.
constexpr std::array<std::string_view, 5> kKnownTitles = {"I/O ERROR", "I/O Error !", "FILE ERROR",
                                                          "MEMORY ERROR !", "HARDWARE ERROR !"};

const std::string kDirectoryPrefix = "zolt-fuzz-";

static std::string workDirectory;
static int workDirectoryFd = -1;
static int startDirectoryFd = -1;

// A refused request leaves the old block valid, as a failing realloc does. Exactly 1048576 bytes
// still pass; one more gives null.
static void* CappedReallocate(void* block, std::size_t size) {
  return size > kLargestBlock ? nullptr : std::realloc(block, size);
}

// Runs at normal exit. The process leaves the directory before deleting it, and if it cannot, the
// directory stays. Deletion errors are dropped because nothing can act on them any more.
static void RemoveWorkDirectory() {
  if (startDirectoryFd >= 0 && fchdir(startDirectoryFd) != 0) return;
  std::error_code ignored;
  if (!workDirectory.empty()) std::filesystem::remove_all(workDirectory, ignored);
}

// libFuzzer writes a crash's input relative to the working directory at the crash, which is
// the private one; give it the start directory instead unless a prefix was asked for.
static void AddArtifactPrefix(int* argc, char*** argv) {
  // Static because *argv points into these two after the function has returned.
  static std::vector<char*> arguments;
  static std::string prefix;
  for (int i = 1; i < *argc; ++i) {
    // 17 is the length of "-artifact_prefix=", so any value after the equals sign counts as a
    // choice already made.
    if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return;
  }
  // The closing slash matters: libFuzzer puts the prefix in front of the file name as plain text.
  prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
  arguments.assign(*argv, *argv + *argc);
  // The program name stays first, and the null appended below keeps argv[argc] a null pointer.
  arguments.insert(arguments.begin() + 1, prefix.data());
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
}

// Memory-backed when the system has it and TMPDIR does not say otherwise: every input goes
// through a few small files.
static std::filesystem::path TemporaryRoot() {
  std::error_code ignored;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ignored) &&
      access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

// A run that ends on a finding leaves with _Exit and keeps its directory; the next run
// removes the directories of processes that no longer exist, whose pid is in their name.
static void RemoveAbandonedDirectories(const std::filesystem::path& root) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kDirectoryPrefix, 0) != 0) continue;
    // "zolt-fuzz-4711-AbC123" gives 4711, since strtol stops at the second hyphen. A name without
    // digits there gives 0 and is skipped below; kill would take 0 or a negative number for a
    // process group.
    const long pid = std::strtol(name.c_str() + kDirectoryPrefix.size(), nullptr, 10);
    // Signal 0 tests for the process without disturbing it. Failure alone does not prove it gone:
    // EPERM means it runs under another user, so ESRCH is required.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

void StartReaders() {
  StartArchiveReader();
  StartCore();
  StartText();
}

void StartFuzzing(int* argc, char*** argv) {
  AddArtifactPrefix(argc, argv);
  const std::filesystem::path root = TemporaryRoot();
  RemoveAbandonedDirectories(root);
  // mkdtemp replaces the six X in place, which is why the pattern is a modifiable string. The pid
  // ahead of them is what RemoveAbandonedDirectories reads.
  std::string pattern = (root / (kDirectoryPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make the private working directory");
  workDirectory = pattern;
  workDirectoryFd = open(workDirectory.c_str(), O_RDONLY | O_DIRECTORY);
  startDirectoryFd = open(".", O_RDONLY | O_DIRECTORY);
  if (workDirectoryFd < 0 || startDirectoryFd < 0) Fail("cannot open the working directories");
  std::atexit(RemoveWorkDirectory);
  // Start-up runs inside the private directory too; the destructor returns to the start directory
  // when this function ends.
  InWorkDirectory inside;
  StartReaders();
  // Installed last, so allocations made during start-up are not capped.
  SetReallocateFunction(CappedReallocate);
}

InWorkDirectory::InWorkDirectory() {
  if (fchdir(workDirectoryFd) != 0) Fail("cannot enter the private working directory");
  // The name is relative, so this must follow the fchdir. A missing log is normal and the result
  // is ignored.
  std::remove(logFileName.c_str());
}

InWorkDirectory::~InWorkDirectory() {
  if (fchdir(startDirectoryFd) != 0) Fail("cannot leave the private working directory");
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "\n==== fuzz invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Tested after close, so a failed open, write or final flush all show here.
  Check(file.good(), "cannot write " + name);
}

// Text and title are shown with their line ends made visible.
static std::string Visible(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c == '\r') {
      result += "\\r";
    } else if (c == '\n') {
      result += "\\n";
    } else {
      result += c;
    }
  }
  return result;
}

// Splits one entry, without its CR LF, into a known title and the text after it.
static LogEntry ParseEntry(std::string_view entry) {
  constexpr std::string_view kPrefix = "Error ";
  Check(entry.substr(0, kPrefix.size()) == kPrefix,
        "log entry without \"Error \": " + Visible(entry));
  entry.remove_prefix(kPrefix.size());
  for (const std::string_view title : kKnownTitles) {
    // The size test keeps entry[title.size()] in range. "I/O ERROR disk" splits into "I/O ERROR"
    // and "disk"; a title followed by just its blank gives an empty text.
    if (entry.size() > title.size() && entry.substr(0, title.size()) == title &&
        entry[title.size()] == ' ') {
      const std::string_view text = entry.substr(title.size() + 1);
      Check(text.size() <= kMaxTextLength, "log text longer than 255: " + Visible(text));
      Check(text.find('\n') == std::string_view::npos, "line feed in a log text");
      return {std::string(title), std::string(text)};
    }
  }
  Fail("log entry with an unknown title: " + Visible(entry));
}

std::vector<LogEntry> ReadLog() {
  std::ifstream file(logFileName, std::ios::binary);
  if (!file) return {};
  const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<LogEntry> entries;
  std::size_t start = 0;
  while (start < log.size()) {
    // For "Error FILE ERROR a" plus CR LF, end is 18 and start becomes 20, the log's length, which
    // ends the loop.
    const std::size_t end = log.find("\r\n", start);
    Check(end != std::string::npos, "log ends inside an entry: " + Visible(log.substr(start)));
    entries.push_back(ParseEntry(std::string_view(log).substr(start, end - start)));
    start = end + 2;
  }
  return entries;
}

// Compares the whole file, so entries from earlier loads of the same input count unless the caller
// removed the log in between.
void CheckLog(const std::vector<LogEntry>& expected, const char* context) {
  const std::vector<LogEntry> actual = ReadLog();
  if (actual == expected) return;
  std::string report = std::string(context) + ": log differs\n  expected:\n";
  for (const LogEntry& e : expected) report += "    " + e.title + " | " + Visible(e.text) + "\n";
  report += "  actual:\n";
  for (const LogEntry& e : actual) report += "    " + e.title + " | " + Visible(e.text) + "\n";
  Fail(report);
}

LogEntry MemoryErrorEntry() {
  return {"MEMORY ERROR !", "Not enough memory to run this application !"};
}

void CheckImage(const Image& image, const char* context) {
  const std::string where = std::string(context) + ": ";
  // Widened to 64 bits so that width x height x 2 cannot overflow: 40000 x 40000 pixels would need
  // 3200000000 bytes.
  const int64_t width = image.width;
  const int64_t height = image.height;
  Check(width >= 0 && height >= 0, where + "negative size");
  Check(image.byteSize == width * height * 2, where + "byteSize is not width x height x 2");
  // A width of 5 needs maxX 4, halfWidth 2, widthOdd 1 and pitch 10; a width of 0 needs maxX -1.
  Check(image.maxX == width - 1 && image.maxY == height - 1, where + "maxX or maxY");
  Check(image.halfWidth == width / 2 && image.halfHeight == height / 2, where + "half sizes");
  Check(image.widthOdd == width % 2, where + "widthOdd");
  Check(image.pitch == width * 2, where + "pitch");
  if (image.pixels == nullptr) return;
  Check(image.allocated, where + "pixels that the image does not own");
  // Compares with the size the library's own accounting holds; the AddressSanitizer query below
  // tests the actual memory.
  Check(BlockSize(image.pixels) >= image.byteSize, where + "block shorter than byteSize");
#if defined(__has_feature) && __has_feature(address_sanitizer)
  Check(
      __asan_region_is_poisoned(image.pixels, static_cast<std::size_t>(image.byteSize)) == nullptr,
      where + "pixel memory shorter than byteSize");
#endif
}

std::vector<uint16_t> PixelsOf(const Image& image) {
  if (image.pixels == nullptr || image.byteSize <= 0) return {};
  return std::vector<uint16_t>(image.pixels, image.pixels + image.byteSize / 2);
}

// Does no bounds check: the caller must make sure that offset + 2 does not exceed the size.
uint16_t LoadUint16(std::string_view bytes, std::size_t offset) {
  return LoadLittleEndian16(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

// As above, with four bytes needed from offset.
uint32_t LoadUint32(std::string_view bytes, std::size_t offset) {
  return LoadLittleEndian32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

}  // namespace zolt::fuzz
