// What every fuzz target shares: a private working directory for the files a run writes and
// the log, the failure report, and the checks that must hold after a loader returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image.h"
#include "support/log_entry.h"

namespace zolt::fuzz {

// Largest block the library may get during a run. Larger requests fail as on a machine
// without that memory, so that a header that names a huge picture takes the allocation
// failure path instead of exhausting the fuzzer's memory.
constexpr std::size_t kLargestBlock = 1 << 20;

// The start-up of the modules built here, in the library's order: the archive reader, the
// core, the text settings.
void StartReaders();

// Starts the readers, makes the private working directory and installs the capped allocator.
// Called from LLVMFuzzerInitialize; with the arguments it is given there, it also points
// libFuzzer's artifacts at the directory the fuzzer was started in unless told otherwise,
// since the library writes its log into the working directory of each run.
void StartFuzzing(int* argc, char*** argv);

// For the time of one input, the private directory is the working directory, emptied of the
// log of the input before.
class InWorkDirectory {
 public:
  InWorkDirectory();
  ~InWorkDirectory();
  InWorkDirectory(const InWorkDirectory&) = delete;
  InWorkDirectory& operator=(const InWorkDirectory&) = delete;
};

// Reports a broken invariant and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool condition, const std::string& what) {
  if (!condition) Fail(what);
}

// Writes the bytes to a file of that name in the working directory, replacing it.
void WriteFile(const std::string& name, std::string_view bytes);

using test::LogEntry;

// The entries of "ZOLT.LOG" (none when it does not exist). Fails unless the file is a
// sequence of "Error " + title + " " + text + CR LF with a known title, both cut to 255
// characters and free of line feeds.
std::vector<LogEntry> ReadLog();
// Fails unless the log holds exactly the expected entries, in order.
void CheckLog(const std::vector<LogEntry>& expected, const char* context);

// The memory error of a failed MemAlloc.
LogEntry MemoryErrorEntry();

// Fails unless the geometry fields agree with width and height and, when the image has
// pixels, the counted block holds byteSize bytes, all of them addressable memory.
void CheckImage(const Image& image, const char* context);

// The loaded image's pixels, byteSize / 2 of them; empty when it has none.
std::vector<uint16_t> PixelsOf(const Image& image);

// Little-endian fields of outside bytes.
uint16_t LoadUint16(std::string_view bytes, std::size_t offset);
uint32_t LoadUint32(std::string_view bytes, std::size_t offset);

}  // namespace zolt::fuzz

// The two libFuzzer entries of a target whose input goes through a file: the start-up once,
// then `check` on every input with the work directory as the current one.
#define ZOLT_FILE_FUZZ_TARGET(check)                                             \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                 \
    zolt::fuzz::StartFuzzing(argc, argv);                                        \
    return 0;                                                                    \
  }                                                                              \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { \
    const zolt::fuzz::InWorkDirectory inside;                                    \
    check(std::string_view(reinterpret_cast<const char*>(data), size));          \
    return 0;                                                                    \
  }
