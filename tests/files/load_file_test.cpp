/*
 * Tests the loads that bring a disk file or an archive member into one allocator block, with or
 * without splitting off its last four bytes. A test writes its inputs into a working directory,
 * calls a load, and compares the size returned, the bytes, the allocator's count and the exact
 * text of ZOLT.LOG. The fixtures build on one another: LoadTest swaps the allocator's function,
 * LoadDeathTest adds forked children, and SearchPathTest adds data folders. A disk file that
 * cannot be opened or read in full ends the process, so those loads run in a child, while archive
 * failures come back as return values. The swapped functions and dataFolders are global, so a test
 * that changes them in its own process has to put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "core/memory.h"
#include "files/load_file.h"
#include "files/read_only_file.h"
#include "files/search_path.h"
#include "support/hostile_files.h"

namespace zolt {
namespace {

using test::Archive;
using test::ReadWholeFile;
using test::RegexLiteral;
using test::WriteWholeFile;

// The texts as they must appear, written out here rather than taken from the library.
const std::string kReadAccess =
    "File access denied !  (read or open)\r\rPOSSIBLE reasons :\r"
    "- The file is missing or write-protected\r"
    "- The file is blocked by windows or another application";

std::string OpenFailureEntry(const std::string& name) {
  return "Error I/O ERROR " + kReadAccess + "\r\rFile : " + name + "\r\n";
}
// A load from an archive that fails to open logs three entries in a fixed order: this one, then
// SubFileFailureEntry, then ReadFailureEntry. When the archive opens but lacks the member, this
// first entry is absent.
std::string ArchiveFailureEntry(const std::string& error, const std::string& bigfile) {
  return "Error I/O ERROR " + kReadAccess + "\r\rInternal error message : \r" + error +
         "\r\rFile : " + bigfile + "\r\n";
}
std::string SubFileFailureEntry(const std::string& subFile, const std::string& bigfile) {
  return "Error I/O ERROR " + kReadAccess + "\r\rError occured while open sub file \"" + subFile +
         "\" of main file \"" + bigfile + "\" ! \r\n";
}
// The title here is "Error I/O Error ! " and not the "Error I/O ERROR " of the other entries. The
// difference matters where a test cuts the text after the title to 255 characters.
std::string ReadFailureEntry(const std::string& subFile, const std::string& bigfile) {
  return "Error I/O Error ! An error occured when trying to load sub file \"" + subFile +
         "\" from main file \"" + bigfile + "\" ! \r\n";
}

// The explicit count keeps zero bytes inside the data, which a plain C string conversion would
// stop at. A count of 0 gives an empty string, as the trailer cases with no body rely on.
std::string BlockBytes(const void* block, int32_t count) {
  return std::string(static_cast<const char*>(block), static_cast<std::size_t>(count));
}

// Counts what the loads of one test hold and checks that each load's block is fresh: asked
// of the allocator as a new block, never as a resize of one the handle held, and filled with
// stray bytes, so that a byte the load does not write shows.
class LoadTest : public test::ArchiveTest {
 protected:
  // The base runs first, so that start_ already includes whatever it allocated and Held() counts
  // only this test's memory. The resize counter is static and outlives a test, hence the reset
  // before the function is installed.
  void SetUp() override {
    ArchiveTest::SetUp();
    start_ = allocatedMemory;
    resizes = 0;
    previous_ = SetReallocateFunction(FreshBlocksOnly);
  }
  // Undoes SetUp in reverse: the earlier allocator function is back in place before the base class
  // cleans up.
  void TearDown() override {
    SetReallocateFunction(previous_);
    EXPECT_EQ(resizes, 0) << "a load resized a block instead of taking a fresh one";
    ArchiveTest::TearDown();
  }
  // Bytes the allocator has handed out since SetUp. When this equals BlockSize(block) after a
  // load, the returned block is all that the load still holds, so a leaked helper buffer would
  // show as a difference.
  int32_t Held() const { return allocatedMemory - start_; }

 private:
  // Static because the allocator takes a plain function pointer, which has no object to count in.
  static inline int resizes = 0;
  static void* FreshBlocksOnly(void* block, std::size_t size) {
    if (block != nullptr) {
      ++resizes;
      // The resize is still carried out, so the load runs to its end and the test reports its
      // other checks too; TearDown then turns the count into a failure.
      return std::realloc(block, size);
    }
    // With a null block realloc acts as malloc, so fresh and resized blocks come from the same
    // heap and can be released in the same way.
    void* fresh = std::realloc(nullptr, size);
    if (fresh != nullptr) std::memset(fresh, 0xA5, size);
    return fresh;
  }

  int32_t start_ = 0;
  ReallocateFunction previous_ = nullptr;
};

TEST_F(LoadTest, LoadFileGivesTheWholeFileInAFreshCountedBlock) {
  std::string bytes(5000, '\0');
  // 7 shares no factor with 256, so the pattern runs through all 256 byte values before repeating.
  // Zero bytes, line ends and other control bytes are therefore in the file, and a load that
  // treated it as text would be caught.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteWholeFile("data.bin", bytes);
  int local = 0;
  void* block = &local;  // whatever the handle held, the load starts from a fresh one
  ASSERT_EQ(LoadFile("data.bin", block), 5000);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(BlockBytes(block, 5000), bytes);
  // The count is compared with BlockSize and not with 5000, because the allocator may round a
  // block up.
  EXPECT_EQ(Held(), BlockSize(block));
  MemFree(block);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

// A name the program was given is a path on disk: it is opened whole, never as its first 255
// characters, directly and inside a data folder.
TEST_F(LoadTest, LongPathsLoadTheFileTheyName) {
  // The lengths add up to 120 + 1 + 120 = 241 for the folder and 241 + 1 + 58 = 300 for the path.
  // Each single name stays below the usual limit of 255 characters for one path component, so only
  // the whole path is long.
  const std::filesystem::path folder =
      std::filesystem::path(std::string(120, 'a')) / std::string(120, 'b');
  std::filesystem::create_directories(folder);
  const std::string path = (folder / std::string(58, 'c')).string();
  ASSERT_EQ(path.size(), 300u);
  WriteWholeFile(path, "whole");
  // A decoy: the first 255 characters name a real file in the same folder, with 13 of the 58
  // letters c. A load that cut the path would succeed and return 3 bytes, so the expected 5 tells
  // the two apart.
  WriteWholeFile(path.substr(0, 255), "cut");
  void* block = nullptr;
  ASSERT_EQ(LoadFile(path, block), 5);
  EXPECT_EQ(std::string(static_cast<const char*>(block), 5), "whole");
  MemFree(block);
  WriteWholeFile(folder / "Fonts.fnt", "font");
  const std::vector<std::string> earlier = dataFolders;
  // The search joins this folder and the bare name, giving 252 characters plus the length of the
  // working directory, so the joined path is put to the same test as a path given directly.
  dataFolders = {(std::filesystem::current_path() / folder).string()};
  ASSERT_EQ(LoadFile("Fonts.fnt", block), 4);
  EXPECT_EQ(std::string(static_cast<const char*>(block), 4), "font");
  MemFree(block);
  dataFolders = earlier;
}

// Zero bytes is a valid result here and not a failure: the caller still receives a real block,
// which it has to free like any other.
TEST_F(LoadTest, EmptyFileGivesACountedBlockOfNoBytes) {
  WriteWholeFile("empty.bin", "");
  void* block = nullptr;
  EXPECT_EQ(LoadFile("empty.bin", block), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Held(), BlockSize(block));
  MemFree(block);
}

// The result counts the whole file, trailer included: "abcde" returns 5, with "a" in the block and
// "bcde" in the trailer. Below four bytes there is no body, and the bytes present go to the front
// of the trailer with zeros after them, so "a" gives "a" and three zeros.
TEST_F(LoadTest, TrailerFormsSplitOffTheLastFourBytes) {
  struct Case {
    std::string bytes;
    std::string body;
    std::string trailer;
  };
  // Zero bytes are added as a one-character std::string, since a literal containing them would end
  // at the first one when converted.
  const std::string z(1, '\0');
  const Case cases[] = {
      {"", "", z + z + z + z}, {"a", "", "a" + z + z + z},
      {"abc", "", "abc" + z},  {"abcd", "", "abcd"},
      {"abcde", "a", "bcde"},  {std::string(100, 'b') + "tail", std::string(100, 'b'), "tail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    const auto size = static_cast<int32_t>(c.bytes.size());
    WriteWholeFile("sprite.spr", c.bytes);
    // The member is stored in capitals and asked for in small letters, so each archive case also
    // needs a lookup that ignores case.
    WriteWholeFile("a.bgf", Archive({{"SPRITE.SPR", c.bytes}}));
    for (const bool fromArchive : {false, true}) {
      SCOPED_TRACE(fromArchive ? "archive" : "disk");
      void* block = nullptr;
      // Prefilled with a value found in no expected trailer, so the zeros after a short file must
      // have been written by the load.
      uint8_t trailer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
      const int32_t result = fromArchive
                                 ? LoadSubFileWithTrailer("sprite.spr", "a.bgf", block, trailer)
                                 : LoadFileWithTrailer("sprite.spr", block, trailer);
      EXPECT_EQ(result, size);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(BlockBytes(block, static_cast<int32_t>(c.body.size())), c.body);
      EXPECT_EQ(BlockBytes(trailer, 4), c.trailer);
      // The archive form's block has room for the whole sub file.
      if (fromArchive && size >= 4) {
        EXPECT_GE(BlockSize(block), size);
      }
      EXPECT_EQ(Held(), BlockSize(block));
      MemFree(block);
    }
  }
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(LoadTest, ArchiveTrailerFormKeepsABlockOfTheWholeSize) {
  // 108 bytes: an allocator block for 104 would be too small, which the check below sees.
  const std::string bytes = std::string(104, 'p') + "WxH!";
  WriteWholeFile("a.bgf", Archive({{"S.SPR", bytes}}));
  void* block = nullptr;
  uint8_t trailer[4] = {};
  // The returned 108 is body plus trailer, so a caller finds the body's length by taking off 4,
  // here 104.
  ASSERT_EQ(LoadSubFileWithTrailer("s.spr", "a.bgf", block, trailer), 108);
  EXPECT_GE(BlockSize(block), 108);
  EXPECT_EQ(BlockBytes(block, 104), std::string(104, 'p'));
  EXPECT_EQ(BlockBytes(trailer, 4), "WxH!");
  MemFree(block);
}

TEST_F(LoadTest, LoadSubFileReadsTheMemberAndClosesEverything) {
  const std::string font(3504, 'f');
  WriteWholeFile("res.bgf", Archive({{"ARROW.SPR", "arrow"}, {"FONTS.FNT", font}}));
  void* block = nullptr;
  ASSERT_EQ(LoadSubFile("Fonts.fnt", "res.bgf", block), 3504);
  EXPECT_EQ(BlockBytes(block, 3504), font);
  EXPECT_EQ(Held(), BlockSize(block));
  MemFree(block);
  // Nothing stays open between loads: handle 1 and sub file handle 1 are free again.
  EXPECT_EQ(BigfileSize(1), 0);
  // Archive handles and sub file handles are numbered separately, so both are probed: a size of 0
  // and a bad-handle error mean that neither number 1 is in use.
  EXPECT_EQ(CloseSubFile(1, 1), kBigfileBadHandle);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

// A failed archive load returns 0 but still hands over a block to free. The plain form logs one
// read failure; the trailer form logs two, and leaves the caller's four trailer bytes as they
// were.
TEST_F(LoadTest, MissingBigfileLogsTheArchiveTheSubFileAndEachRead) {
  void* block = nullptr;
  EXPECT_EQ(LoadSubFile("Fonts.fnt", "none.bgf", block), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Held(), BlockSize(block));
  MemFree(block);
  const std::string oneRead = ArchiveFailureEntry("Bigfile not found", "none.bgf") +
                              SubFileFailureEntry("Fonts.fnt", "none.bgf") +
                              ReadFailureEntry("Fonts.fnt", "none.bgf");
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), oneRead);

  // Log entries are appended, so the file is removed to let the second load be compared on its
  // own.
  std::filesystem::remove("ZOLT.LOG");
  uint8_t trailer[4] = {1, 2, 3, 4};
  EXPECT_EQ(LoadSubFileWithTrailer("Arrow.spr", "none.bgf", block, trailer), 0);
  MemFree(block);
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), ArchiveFailureEntry("Bigfile not found", "none.bgf") +
                                           SubFileFailureEntry("Arrow.spr", "none.bgf") +
                                           ReadFailureEntry("Arrow.spr", "none.bgf") +
                                           ReadFailureEntry("Arrow.spr", "none.bgf"));
  EXPECT_EQ(BlockBytes(trailer, 4), "\x01\x02\x03\x04");
}

// The three inputs fail at different stages: the text file lacks the archive mark, the second has
// the mark ".BGF" and nothing after it, and the third is a good archive without the member asked
// for. Only the first two produce an entry about the archive itself.
TEST_F(LoadTest, EachArchiveFailureIsLoggedWithItsText) {
  WriteWholeFile("plain.txt", "not an archive");
  WriteWholeFile("short.bgf", ".BGF");
  WriteWholeFile("res.bgf", Archive({{"A", "a"}}));
  struct Case {
    const char* bigfile;
    const char* subFile;
    std::string expectedLog;
  };
  const Case cases[] = {
      {"plain.txt", "A",
       ArchiveFailureEntry("File is not a Bigfile", "plain.txt") +
           SubFileFailureEntry("A", "plain.txt") + ReadFailureEntry("A", "plain.txt")},
      {"short.bgf", "A",
       ArchiveFailureEntry("Internal error", "short.bgf") + SubFileFailureEntry("A", "short.bgf") +
           ReadFailureEntry("A", "short.bgf")},
      {"res.bgf", "B", SubFileFailureEntry("B", "res.bgf") + ReadFailureEntry("B", "res.bgf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bigfile);
    std::filesystem::remove("ZOLT.LOG");
    void* block = nullptr;
    EXPECT_EQ(LoadSubFile(c.subFile, c.bigfile, block), 0);
    MemFree(block);
    EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), c.expectedLog);
  }
}

TEST_F(LoadTest, TenArchivesOpenLeaveNoHandleAndStayOpen) {
  WriteWholeFile("res.bgf", Archive({{"A", "a"}}));
  // Opening one file repeatedly gives a new handle each time, from 1 to 10, which uses up the
  // table. The load needs a handle of its own and fails as the eleventh, and the last loop shows
  // that it closed none of the ten.
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(OpenBigfile("res.bgf"), i);
  void* block = nullptr;
  EXPECT_EQ(LoadSubFile("A", "res.bgf", block), 0);
  MemFree(block);
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), ArchiveFailureEntry("Too many bigfiles open", "res.bgf") +
                                           SubFileFailureEntry("A", "res.bgf") +
                                           ReadFailureEntry("A", "res.bgf"));
  for (uint8_t handle = 1; handle <= 10; ++handle) EXPECT_GT(BigfileSize(handle), 0);
}

// The limit applies to the text after the title, not to the whole entry. The fixed words take 207,
// 190 and 208 minus 161 = 47 characters, so 48, 65 and 208 letters of the name fit. Whatever
// normally follows the name lies beyond the cut, so the expected texts leave it out.
TEST_F(LoadTest, LongNamesCutEveryLogTextTo255) {
  const std::string name(300, 'n');
  void* block = nullptr;
  EXPECT_EQ(LoadSubFile(name, name, block), 0);
  MemFree(block);
  const std::string log = ReadWholeFile("ZOLT.LOG");
  const std::string archiveText =
      kReadAccess + "\r\rInternal error message : \rBigfile not found" + "\r\rFile : " + name;
  const std::string subFileText = kReadAccess + "\r\rError occured while open sub file \"" + name;
  const std::string readText = "An error occured when trying to load sub file \"" + name;
  EXPECT_EQ(log, "Error I/O ERROR " + archiveText.substr(0, 255) + "\r\n" + "Error I/O ERROR " +
                     subFileText.substr(0, 255) + "\r\n" + "Error I/O Error ! " +
                     readText.substr(0, 255) + "\r\n");
}

// Fails every request while installed.
void* FailingReallocate(void*, std::size_t) {
  return nullptr;
}

TEST_F(LoadTest, NoMemoryForTheBlockGivesNoBytes) {
  WriteWholeFile("data.bin", "0123456789");
  WriteWholeFile("res.bgf", Archive({{"DATA.BIN", "0123456789"}}));
  // Installed only after the input files exist, and replaced before the first check. The saved
  // function is the fixture's own, so the check for resizes in TearDown keeps working.
  const ReallocateFunction previous = SetReallocateFunction(FailingReallocate);
  void* block = nullptr;
  uint8_t trailer[4] = {7, 7, 7, 7};
  const int32_t disk = LoadFile("data.bin", block);
  // Kept aside because the next load writes to the same handle.
  void* diskBlock = block;
  const int32_t diskTrailer = LoadFileWithTrailer("data.bin", block, trailer);
  const int32_t archive = LoadSubFile("data.bin", "res.bgf", block);
  const int32_t archiveTrailer = LoadSubFileWithTrailer("data.bin", "res.bgf", block, trailer);
  SetReallocateFunction(previous);
  EXPECT_EQ(disk, 0);
  EXPECT_EQ(diskBlock, nullptr);
  EXPECT_EQ(diskTrailer, 0);
  EXPECT_EQ(archive, 0);
  EXPECT_EQ(archiveTrailer, 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(BlockBytes(trailer, 4), "\x07\x07\x07\x07");
  EXPECT_EQ(Held(), 0);
  const std::string memoryError =
      "Error MEMORY ERROR ! Not enough memory to run this application !\r\n";
  // One memory error for each of the four loads and nothing else: running out of memory adds no
  // read failure entry, even for the archive forms.
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), memoryError + memoryError + memoryError + memoryError);
  // The archive was opened before the block was refused, so this shows that the failing path
  // closes it too.
  EXPECT_EQ(BigfileSize(1), 0);
}

// These death tests fork without starting the program again, so the child writes its log
// into this test's working directory, where the test reads it afterwards.
class LoadDeathTest : public LoadTest {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    // The style is a setting of the whole test program, so it is saved here and restored in
    // TearDown for the tests that follow.
    previousStyle_ = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  void TearDown() override {
    GTEST_FLAG_SET(death_test_style, previousStyle_);
    LoadTest::TearDown();
  }

 private:
  std::string previousStyle_;
};

TEST_F(LoadDeathTest, FileThatCannotBeOpenedIsLoggedAndEndsTheRunWith103) {
  void* block = nullptr;
  uint8_t trailer[4];
  // The load runs in a forked child, so its exit and memory changes do not touch this process, but
  // the log it writes stays on disk for the next check.
  EXPECT_EXIT(LoadFile("Fonts.fnt", block), ::testing::ExitedWithCode(103),
              "file not open on \"Fonts\\.fnt\"");
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), OpenFailureEntry("Fonts.fnt"));
  // A directory has a name that exists but is no file to load, and it must end the run just as a
  // missing file does.
  std::filesystem::create_directory("folder.spr");
  EXPECT_EXIT(LoadFileWithTrailer("folder.spr", block, trailer), ::testing::ExitedWithCode(103),
              "file not open on \"folder\\.spr\"");
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"),
            OpenFailureEntry("Fonts.fnt") + OpenFailureEntry("folder.spr"));
}

TEST_F(LoadDeathTest, NameThatIsNoRegularFileIsOneThatCannotBeOpened) {
  for (const test::NotARegularFile& kind : test::NotRegularFiles()) {
    SCOPED_TRACE(kind.kind);
    kind.make("Arrow.spr");
    void* block = nullptr;
    uint8_t trailer[4];
    EXPECT_EXIT(
        {
          const test::HangGuard guard;
          LoadFileWithTrailer("Arrow.spr", block, trailer);
        },
        ::testing::ExitedWithCode(103), "file not open on \"Arrow\\.spr\"");
    EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), OpenFailureEntry("Arrow.spr"));
    {
      const test::HangGuard guard;
      // Opening an archive reports the same names through its return value and does not end the
      // run, so this check needs no child.
      EXPECT_EQ(OpenBigfile("Arrow.spr"), kBigfileNotFound);
    }
    // Each kind is made under the same name, so the name must be free and the log empty before the
    // next round.
    std::filesystem::remove("Arrow.spr");
    std::filesystem::remove("ZOLT.LOG");
  }
}

TEST_F(LoadDeathTest, LongNameShowsItsFirst93CharactersIn255) {
  // The fixed text before the name is 153 characters of kReadAccess plus 9 of "\r\rFile : ",
  // together 162. That leaves 255 - 162 = 93 for the name, so the seven digits are what gets cut.
  const std::string name = std::string(93, 'a') + "0123456";  // 100 characters
  void* block = nullptr;
  EXPECT_EXIT(LoadFile(name, block), ::testing::ExitedWithCode(103), "file not open");
  const std::string log = ReadWholeFile("ZOLT.LOG");
  // The title "Error I/O ERROR " is 16 characters and the line end 2, which gives the 16 and the
  // 18.
  const std::string text = log.substr(16, log.size() - 18);  // between the title and CR LF
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(log, OpenFailureEntry(name.substr(0, 93)));
}

// A file that shrinks between the size query and the read: every read stops one byte short.
std::size_t ReadOneByteShort(void* destination, std::size_t size, std::size_t count,
                             std::FILE* file) {
  // The test for zero matters because count is unsigned: 0 - 1 would wrap round to a huge request.
  return std::fread(destination, size, count > 0 ? count - 1 : 0, file);
}

TEST_F(LoadDeathTest, ShortReadEndsTheRunWith100AndLogsNothing) {
  WriteWholeFile("short.bin", "0123456789");
  WriteWholeFile("short.bgf", Archive({{"A", "abc"}}));
  void* block = nullptr;
  uint8_t trailer[4];
  // The read function is swapped inside the child, so the change ends with it and this process
  // still reads normally.
  EXPECT_EXIT(
      {
        SetReadFunction(ReadOneByteShort);
        LoadFile("short.bin", block);
      },
      ::testing::ExitedWithCode(100), "disk read error on \"short\\.bin\"");
  EXPECT_EXIT(
      {
        SetReadFunction(ReadOneByteShort);
        LoadFileWithTrailer("short.bin", block, trailer);
      },
      ::testing::ExitedWithCode(100), "disk read error on \"short\\.bin\"");
  SetReadFunction(ReadOneByteShort);
  // For an archive the same short read is an error code and not the end of the run, so the swap is
  // made in this process, and again nothing is logged.
  EXPECT_EQ(OpenBigfile("short.bgf"), kBigfileInternalError);
  SetReadFunction(nullptr);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(LoadDeathTest, FileTooLargeFor32BitSizesEndsTheRunWith100) {
  { std::ofstream create("huge.bin"); }
  std::error_code error;
  // 2^31 is 2147483648, one more than the largest int32_t, so this is the smallest size that a
  // signed 32-bit result cannot hold. The file is extended without writing data, so it takes
  // little space where sparse files are supported.
  std::filesystem::resize_file("huge.bin", uint64_t{1} << 31, error);
  if (error) GTEST_SKIP() << "cannot make a sparse file of 2 GB here";
  void* block = nullptr;
  EXPECT_EXIT(LoadFile("huge.bin", block), ::testing::ExitedWithCode(100), "huge\\.bin");
  EXPECT_EQ(OpenBigfile("huge.bin"), kBigfileInternalError);
}

TEST_F(LoadDeathTest, ReadOnlyFilesLoad) {
  WriteWholeFile("fixed.bin", "abc");
  WriteWholeFile("fixed.bgf", Archive({{"A", "abc"}}));
  for (const char* file : {"fixed.bin", "fixed.bgf"}) {
    // Leaves read permission only, so opening with write access would fail. Root is not held to
    // these bits, which is why the children give up root rights before loading.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  }
  // The children end with _Exit: a leak check at exit cannot run without the rights given up.
  EXPECT_EXIT(
      {
        test::GiveUpRootRights();
        void* block = nullptr;
        const bool loaded = LoadFile("fixed.bin", block) == 3 && BlockBytes(block, 3) == "abc";
        std::_Exit(loaded ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        test::GiveUpRootRights();
        void* block = nullptr;
        const bool loaded =
            LoadSubFile("a", "fixed.bgf", block) == 3 && BlockBytes(block, 3) == "abc";
        std::_Exit(loaded ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

// Two data folders beside the test's working directory, searched after it; cleared after
// each test so that no other test searches anywhere but the working directory.
class SearchPathTest : public LoadDeathTest {
 protected:
  void SetUp() override {
    LoadDeathTest::SetUp();
    first_ = directory_ / "first";
    second_ = directory_ / "second";
    std::filesystem::create_directories(first_);
    std::filesystem::create_directories(second_);
    // The order of this list is the order of the search. The paths are built on the fixture's
    // directory, so they do not depend on how a name is resolved later.
    dataFolders = {first_.string(), second_.string()};
  }
  void TearDown() override {
    dataFolders.clear();
    LoadDeathTest::TearDown();
  }

  std::filesystem::path first_;
  std::filesystem::path second_;
};

// Each file's content names the place it lies in, and the three words have different lengths, so
// both the size and the bytes tell where the load found it. Every case has its own file name, so
// files left by an earlier case cannot satisfy a later one.
TEST_F(SearchPathTest, BareNameIsTakenFromTheFirstPlaceThatHasIt) {
  struct Case {
    const char* name;
    bool inCurrent, inFirst, inSecond;
    const char* expected;
  };
  const Case cases[] = {
      {"a.bin", true, true, true, "current"},  // the current directory wins
      {"b.bin", false, true, true, "first"},   // then the folders in their order
      {"c.bin", false, false, true, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inCurrent) WriteWholeFile(c.name, "current");
    if (c.inFirst) WriteWholeFile(first_ / c.name, "first");
    if (c.inSecond) WriteWholeFile(second_ / c.name, "second");
    void* block = nullptr;
    const auto size = static_cast<int32_t>(std::strlen(c.expected));
    ASSERT_EQ(LoadFile(c.name, block), size);
    EXPECT_EQ(BlockBytes(block, size), c.expected);
    MemFree(block);
  }
  // The trailer form searches the same way.
  WriteWholeFile(second_ / "p.spr", "bodyTAIL");
  void* block = nullptr;
  uint8_t trailer[4];
  ASSERT_EQ(LoadFileWithTrailer("p.spr", block, trailer), 8);
  EXPECT_EQ(BlockBytes(block, 4), "body");
  EXPECT_EQ(BlockBytes(trailer, 4), "TAIL");
  MemFree(block);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

// The file does exist under the first data folder, so a search would find it. The expected message
// ends straight after the exit code, which shows that no list of searched places is added for such
// a name.
TEST_F(SearchPathTest, NameWithAFolderIsOpenedOnlyWhereItSays) {
  std::filesystem::create_directories(first_ / "sub");
  WriteWholeFile(first_ / "sub" / "x.bin", "first");
  void* block = nullptr;
  EXPECT_EXIT(LoadFile("sub/x.bin", block), ::testing::ExitedWithCode(103),
              "file not open on \"sub/x\\.bin\" \\(exit code 103\\)\n");
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), OpenFailureEntry("sub/x.bin"));
}

TEST_F(SearchPathTest, FileInNoPlaceEndsTheRunNamingThePlacesSearched) {
  // The expected output is matched as a regular expression, so the folder paths go through
  // RegexLiteral to have their dots and other special characters taken literally.
  const std::string line = "zolt: file not open on \"Arrow\\.spr\" \\(exit code 103\\); " +
                           std::string("searched the current directory, \"") +
                           RegexLiteral(first_.string()) + "\", \"" +
                           RegexLiteral(second_.string()) + "\"\n";
  void* block = nullptr;
  uint8_t trailer[4];
  EXPECT_EXIT(LoadFileWithTrailer("Arrow.spr", block, trailer), ::testing::ExitedWithCode(103),
              line);
  // The log entry is the one without a search: the name as it was asked for.
  EXPECT_EQ(ReadWholeFile("ZOLT.LOG"), OpenFailureEntry("Arrow.spr"));
  // The log belongs in the working directory, whichever folders were searched.
  EXPECT_FALSE(std::filesystem::exists(first_ / "ZOLT.LOG"));
}

}  // namespace
}  // namespace zolt
