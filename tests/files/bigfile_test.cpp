/*
 * Checks the library that reads archives: opening them, finding sub files by name, reading and
 * seeking in them, and what happens when the bytes are damaged. A test writes an archive to disk,
 * sometimes patched, and opens it for an archive handle; OpenSubFile turns that handle and a name
 * into a sub file handle, which the read, seek, size and close calls take together with an archive
 * handle. Open handles outlive a single call and are given out lowest first, so tests can expect
 * exact numbers such as 1, as long as the fixture frees all handles between tests. OpenBigfile
 * returns handles and errors in the same byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "files/bigfile.h"

namespace zolt {
namespace {

using bgf::ArchiveMember;
using test::Archive;
using test::WriteWholeFile;

// The whole sub file read through a fresh handle, or nothing when it cannot be opened.
std::optional<std::string> ReadMember(uint8_t archive, const std::string& name) {
  // OpenSubFile reports failure as 0, so 0 is never a handle. An empty sub file still gets one and
  // comes back as an empty string, which differs from nothing. The handle is closed again, so a
  // test may call this any number of times without using up handles.
  const uint16_t subFile = OpenSubFile(archive, name);
  if (subFile == 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(SubFileSize(archive, subFile)), '\0');
  EXPECT_EQ(ReadSubFile(archive, subFile, bytes.data(), static_cast<int32_t>(bytes.size())),
            kBigfileOk);
  EXPECT_EQ(CloseSubFile(archive, subFile), kBigfileOk);
  return bytes;
}

using OpenBigfileTest = test::ArchiveTest;

// Tells apart a file that is missing, one too short to judge and one that ends in the wrong bytes.
TEST_F(OpenBigfileTest, ResultsForEachKindOfFile) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: no such file
    // Either the handle of a successful open or an error value.
    uint8_t expected;
  };
  // The last four bytes are compared with the magic. Three bytes are too few for that and give an
  // internal error; abcd can be compared and is no Bigfile. The magic alone passes the comparison
  // but has no room for the rest of the trailer. The ending .bgf shows that case matters. An
  // archive without entries is valid and opens.
  const Case cases[] = {
      {"missing file", std::nullopt, kBigfileNotFound},
      {"empty file", "", kBigfileInternalError},
      {"three bytes", "BGF", kBigfileInternalError},
      {"four bytes, not a Bigfile", "abcd", kBigfileNotABigfile},
      {"magic only", ".BGF", kBigfileInternalError},
      {"nine bytes ending in the magic", "\x01\x00\x09\x00\x00.BGF", kBigfileInternalError},
      {"long file, other ending", std::string(100, 'x') + ".bgf", kBigfileNotABigfile},
      {"archive of no entries", Archive({}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the previous row, so that the row without bytes really finds none.
    std::filesystem::remove("a.bgf");
    if (c.bytes) WriteWholeFile("a.bgf", *c.bytes);
    const uint8_t result = OpenBigfile("a.bgf");
    EXPECT_EQ(result, c.expected);
    // A failed open takes no handle: handle 1 is still free.
    if (result == 1) {
      // The size is that of the whole file, directory and trailer included, not of the data stored
      // in it.
      EXPECT_EQ(BigfileSize(1), static_cast<int32_t>(c.bytes->size()));
      EXPECT_EQ(CloseBigfile(1), kBigfileOk);
    } else {
      EXPECT_EQ(BigfileSize(1), 0);
      EXPECT_EQ(CloseBigfile(1), kBigfileInternalError);
    }
  }
}

// A directory can be opened for reading on Linux, so opening alone would not reveal it; the result
// must be the same as for a missing file.
TEST_F(OpenBigfileTest, ADirectoryIsNotFound) {
  std::filesystem::create_directory("a.bgf");
  EXPECT_EQ(OpenBigfile("a.bgf"), kBigfileNotFound);
}

// One file may be open under several handles at once, and all ten places can be taken by it.
TEST_F(OpenBigfileTest, TenHandlesLowestFreeFirstAndTheEleventhIsRefused) {
  WriteWholeFile("a.bgf", Archive({{"A", "1"}}));
  for (int handle = 1; handle <= 10; ++handle) EXPECT_EQ(OpenBigfile("a.bgf"), handle);
  EXPECT_EQ(OpenBigfile("a.bgf"), kBigfileTooManyBigfiles);
  // 7 is closed before 3, yet 3 is given out first: the lowest number decides, not the order of
  // closing. The second close of 3 fails because the handle is already free.
  EXPECT_EQ(CloseBigfile(7), kBigfileOk);
  EXPECT_EQ(CloseBigfile(3), kBigfileOk);
  EXPECT_EQ(CloseBigfile(3), kBigfileInternalError);
  EXPECT_EQ(OpenBigfile("a.bgf"), 3);
  EXPECT_EQ(OpenBigfile("a.bgf"), 7);
  // Every handle still reads its archive.
  for (uint8_t handle = 1; handle <= 10; ++handle) EXPECT_EQ(ReadMember(handle, "A"), "1");
}

// The error for a bad handle depends on its value: numbers above 10 are bad handles, while 0 gives
// the internal error, like a number in range that is not open. Size and OpenSubFile answer 0 for
// both, and none of the calls may disturb the open archive 1.
TEST_F(OpenBigfileTest, HandlesOutsideOneToTenAreNotOpen) {
  WriteWholeFile("a.bgf", Archive({{"A", "1"}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  EXPECT_EQ(CloseBigfile(11), kBigfileBadHandle);
  EXPECT_EQ(CloseBigfile(255), kBigfileBadHandle);
  EXPECT_EQ(CloseBigfile(0), kBigfileInternalError);
  EXPECT_EQ(BigfileSize(0), 0);
  EXPECT_EQ(BigfileSize(11), 0);
  EXPECT_EQ(OpenSubFile(0, "A"), 0);
  EXPECT_EQ(OpenSubFile(11, "A"), 0);
  EXPECT_EQ(ReadMember(1, "A"), "1");
}

using LookupTest = test::ArchiveTest;

// Each row: the archive's members, a requested name, and the data expected (none: not found).
struct LookupCase {
  const char* what;
  std::vector<ArchiveMember> members;
  std::string request;
  std::optional<std::string> expected;
};

// The request is put in upper case and cut to 50 characters before the search, but the stored name
// is compared as it is.
TEST_F(LookupTest, FindsTheFirstEntryWhoseStoredNameEqualsTheKey) {
  const std::string name50(50, 'N');
  // A name stored in lower case can therefore never be found. Only ASCII letters change, so the
  // byte E4 stays as it is. 60 characters are cut to the 50 that are stored, while 49 do not match
  // 50. AB and BA share a checksum, so the name has to be compared as well. Of two equal names the
  // first wins.
  const LookupCase cases[] = {
      {"request in mixed case", {{"FONTS.FNT", "font"}}, "Fonts.fnt", "font"},
      {"stored in lower case", {{"fonts.fnt", "font"}}, "Fonts.fnt", std::nullopt},
      {"other bytes keep their value", {{"\xe4.BIN", "x"}}, "\xe4.bin", "x"},
      {"first 50 characters of 60", {{name50, "long"}}, name50 + "0123456789", "long"},
      {"50 characters against 49", {{name50, "long"}}, std::string(49, 'N'), std::nullopt},
      {"two of one name", {{"A.TXT", "first"}, {"A.TXT", "second"}}, "a.txt", "first"},
      {"equal checksums, other name", {{"AB", "ab"}, {"BA", "ba"}}, "ba", "ba"},
      {"after other entries", {{"X", "x"}, {"Y", "y"}, {"Z", "z"}}, "z", "z"},
      {"no such name", {{"X", "x"}}, "Y", std::nullopt},
      {"no entries", {}, "X", std::nullopt},
      {"empty name", {{"", "e"}}, "", "e"},
      {"empty sub file", {{"E", ""}}, "e", ""},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile("a.bgf", Archive(c.members));
    ASSERT_EQ(OpenBigfile("a.bgf"), 1);
    // An absent name and an empty sub file give different results here: nothing for the one, an
    // empty string for the other.
    EXPECT_EQ(ReadMember(1, c.request), c.expected);
    EXPECT_EQ(CloseBigfile(1), kBigfileOk);
  }
}

TEST_F(LookupTest, NameFieldIsComparedExactlyEvenWhenTheChecksumMatches) {
  // Entries whose checksum is made to match the key, so the name field decides.
  struct Case {
    const char* what;
    std::string field;
  };
  const Case cases[] = {
      {"lower-case field", "fonts.fnt"},
      {"field ending in a zero byte", std::string("FONTS.FNT") + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string archive = Archive({{c.field, "x"}});
    // The checksum is the first field of an entry. The writer computed it from the odd name, so
    // without this patch the entry would be passed over by its checksum and the name comparison
    // would not be tested.
    test::PatchUint16(archive, test::EntryPosition(archive, 1, 0), test::KeyChecksum("FONTS.FNT"));
    WriteWholeFile("a.bgf", archive);
    ASSERT_EQ(OpenBigfile("a.bgf"), 1);
    // The second field has 10 bytes, FONTS.FNT and a zero. A comparison that stopped at the zero
    // would wrongly accept it.
    EXPECT_EQ(OpenSubFile(1, "FONTS.FNT"), 0);
    EXPECT_EQ(CloseBigfile(1), kBigfileOk);
  }
}

// Positions in an archive are counted back from the end of the file, so an archive appended to
// other data still works.
TEST_F(LookupTest, BytesBeforeTheArchiveChangeNothing) {
  const std::string archive = Archive({{"ONE", "first"}, {"TWO", std::string(300, 't')}});
  for (const std::string& prefix : {std::string(), std::string("x"), std::string(4097, '\0')}) {
    SCOPED_TRACE(prefix.size());
    WriteWholeFile("a.bgf", prefix + archive);
    ASSERT_EQ(OpenBigfile("a.bgf"), 1);
    // The bytes in front count towards the size: this archive has 435 bytes, so with a prefix of
    // 4097 the size is 4532.
    EXPECT_EQ(BigfileSize(1), static_cast<int32_t>(prefix.size() + archive.size()));
    EXPECT_EQ(ReadMember(1, "one"), "first");
    EXPECT_EQ(ReadMember(1, "two"), std::string(300, 't'));
    EXPECT_EQ(CloseBigfile(1), kBigfileOk);
  }
}

// The archive handle stays open while the file changes beneath it, and the next OpenSubFile must
// already see the new directory.
TEST_F(LookupTest, SearchesTheDirectoryOnDiskAtEveryOpen) {
  WriteWholeFile("a.bgf", Archive({{"A", "old"}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  EXPECT_EQ(ReadMember(1, "A"), "old");
  // Same size, new content: a reader that kept the directory would still find "A".
  WriteWholeFile("a.bgf", Archive({{"B", "new"}}));
  EXPECT_EQ(ReadMember(1, "A"), std::nullopt);
  EXPECT_EQ(ReadMember(1, "B"), "new");
}

using SubFileTest = test::ArchiveTest;

// Fills the table with handles on two sub files in turn, so that a mix-up between neighbours shows
// in the size and in the byte read.
TEST_F(SubFileTest, FiveHundredHandlesLowestFreeFirstAndThe501stIsRefused) {
  WriteWholeFile("a.bgf", Archive({{"EVEN", std::string(20, 'e')}, {"ODD", "o"}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  for (int handle = 1; handle <= 500; ++handle) {
    ASSERT_EQ(OpenSubFile(1, handle % 2 == 0 ? "EVEN" : "ODD"), handle);
  }
  // The failed open returns 0, and the loop below shows that it changed none of the 500 handles.
  EXPECT_EQ(OpenSubFile(1, "EVEN"), 0);
  // The open handles keep their sub files and positions.
  for (uint16_t handle = 1; handle <= 500; ++handle) {
    char byte = 0;
    ASSERT_EQ(SubFileSize(1, handle), handle % 2 == 0 ? 20 : 1);
    // Each handle reads the first byte of its sub file although others on the same sub file have
    // read before it: the position belongs to the handle.
    ASSERT_EQ(ReadSubFile(1, handle, &byte, 1), kBigfileOk);
    ASSERT_EQ(byte, handle % 2 == 0 ? 'e' : 'o');
  }
  EXPECT_EQ(CloseSubFile(1, 250), kBigfileOk);
  EXPECT_EQ(CloseSubFile(1, 9), kBigfileOk);
  // 250 was closed before 9, and again the lowest free number comes first.
  EXPECT_EQ(OpenSubFile(1, "ODD"), 9);
  EXPECT_EQ(OpenSubFile(1, "ODD"), 250);
}

// Asking for more than is left is no error. The caller gets no count of the bytes delivered and
// has to compare with SubFileSize itself.
TEST_F(SubFileTest, ReadStopsAtTheEndOfTheSubFile) {
  const std::string data(60, 'd');
  WriteWholeFile("a.bgf", Archive({{"SIXTY", data}, {"NEXT", std::string(100, 'n')}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  const uint16_t subFile = OpenSubFile(1, "sixty");
  ASSERT_NE(subFile, 0);
  std::string buffer(100, '.');
  EXPECT_EQ(ReadSubFile(1, subFile, buffer.data(), 100), kBigfileOk);
  // 60 bytes arrive and the other 40 of the buffer stay as they were. A read past the end would
  // have brought in the name field of NEXT, which follows in the file.
  EXPECT_EQ(buffer, data + std::string(40, '.'));
  buffer.assign(100, '.');
  // At the end a read delivers nothing and still succeeds, and so does a negative count.
  EXPECT_EQ(ReadSubFile(1, subFile, buffer.data(), 100), kBigfileOk);
  EXPECT_EQ(ReadSubFile(1, subFile, buffer.data(), -5), kBigfileOk);
  EXPECT_EQ(buffer, std::string(100, '.'));
}

TEST_F(SubFileTest, ReadsInPiecesContinueWhereTheLastStopped) {
  WriteWholeFile("a.bgf", Archive({{"S", "0123456789"}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  const uint16_t subFile = OpenSubFile(1, "S");
  std::string piece(4, '.');
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 4), kBigfileOk);
  EXPECT_EQ(piece, "0123");
  // A negative count must not move the position back; the next piece starts at 4 as if this call
  // had not been made.
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), -1), kBigfileOk);
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 4), kBigfileOk);
  EXPECT_EQ(piece, "4567");
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 4), kBigfileOk);
  // Two bytes are left, so only 89 is written, and 67 remains from the piece before.
  EXPECT_EQ(piece, "8967");
}

// Offsets count from the start of the sub file, not from the present position: after reading 678
// the position is 9, and a seek to 2 gives 234.
TEST_F(SubFileTest, SeekCountsFromTheDataStartWithinTheLength) {
  WriteWholeFile("a.bgf", Archive({{"S", "0123456789"}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  const uint16_t subFile = OpenSubFile(1, "S");
  std::string piece(3, '.');
  EXPECT_EQ(SeekSubFile(1, subFile, 6), kBigfileOk);
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 3), kBigfileOk);
  EXPECT_EQ(piece, "678");
  EXPECT_EQ(SeekSubFile(1, subFile, 2), kBigfileOk);
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 3), kBigfileOk);
  EXPECT_EQ(piece, "234");
  // The length is 10. Offset 10, just behind the last byte, is allowed and leaves nothing to read;
  // 11 and -1 are refused.
  EXPECT_EQ(SeekSubFile(1, subFile, 11), kBigfileSeekOutOfRange);
  EXPECT_EQ(SeekSubFile(1, subFile, -1), kBigfileSeekOutOfRange);
  EXPECT_EQ(SeekSubFile(1, subFile, 10), kBigfileOk);
  piece = "...";
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 3), kBigfileOk);
  EXPECT_EQ(piece, "...");
  // The archive handle plays no part in a seek.
  EXPECT_EQ(SeekSubFile(0, subFile, 0), kBigfileOk);
  ASSERT_EQ(ReadSubFile(1, subFile, piece.data(), 3), kBigfileOk);
  EXPECT_EQ(piece, "012");
}

TEST_F(SubFileTest, HandlesThatAreNotOpenAreRefused) {
  WriteWholeFile("a.bgf", Archive({{"S", "data"}}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  char byte = 0;
  // Zero, a free number at each end of the range, the first number beyond it and the largest one.
  // Unlike archive handles, they all give the same error.
  for (const uint16_t handle : {0, 1, 500, 501, 65535}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(ReadSubFile(1, handle, &byte, 1), kBigfileBadHandle);
    EXPECT_EQ(SeekSubFile(1, handle, 0), kBigfileBadHandle);
    EXPECT_EQ(CloseSubFile(1, handle), kBigfileBadHandle);
    EXPECT_EQ(SubFileSize(1, handle), 0);
  }
  const uint16_t subFile = OpenSubFile(1, "S");
  // Closing looks at the sub file handle alone; archive 7 is not open and the close still
  // succeeds. The second close finds the handle free.
  EXPECT_EQ(CloseSubFile(7, subFile), kBigfileOk);
  EXPECT_EQ(CloseSubFile(1, subFile), kBigfileBadHandle);
}

// A sub file handle remembers where its data lies but is not tied to the open archive; each read
// uses the archive handle it is given. Closing an archive therefore does not close its sub files.
TEST_F(SubFileTest, ReadsGoToTheArchiveNamedInTheCall) {
  WriteWholeFile("a.bgf", Archive({{"S", "0123456789"}}));
  WriteWholeFile("small.bgf", Archive({}));
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  const uint16_t subFile = OpenSubFile(1, "S");
  ASSERT_EQ(CloseBigfile(1), kBigfileOk);
  // The sub file keeps its handle, but its archive is not open.
  char byte = 0;
  EXPECT_EQ(SubFileSize(1, subFile), 0);
  EXPECT_EQ(ReadSubFile(1, subFile, &byte, 1), kBigfileInternalError);
  // A shorter archive under that handle has no bytes there: the read fails, nothing moves.
  ASSERT_EQ(OpenBigfile("small.bgf"), 1);
  EXPECT_EQ(ReadSubFile(1, subFile, &byte, 1), kBigfileInternalError);
  EXPECT_EQ(byte, 0);
  ASSERT_EQ(CloseBigfile(1), kBigfileOk);
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  // Reading works again once the right file is open under handle 1. The first byte arrives, so
  // neither of the two failed reads moved the position.
  ASSERT_EQ(ReadSubFile(1, subFile, &byte, 1), kBigfileOk);
  EXPECT_EQ(byte, '0');
}

using BrokenArchiveTest = test::ArchiveTest;

TEST_F(BrokenArchiveTest, EachFailsCleanly) {
  // ONE's name field and data lie at 0 to 54, TWO's at 55 to 110, the directory at 111 to
  // 130, the trailer at 131 to 140. Each row overwrites one field and says what is found.
  const std::string good = Archive({{"ONE", "first"}, {"TWO", "second"}});
  const std::size_t count = test::TrailerPosition(good);
  // The trailer starts with the two-byte entry count, followed by the four-byte distance to the
  // directory. Within an entry the length lies at offset 2 and the end distance at offset 6.
  const std::size_t distance = count + 2;
  const std::size_t length0 = test::EntryPosition(good, 2, 0) + 2;
  const std::size_t end1 = test::EntryPosition(good, 2, 1) + 6;
  const std::optional<std::string> none;
  struct Case {
    const char* what;
    std::size_t position;
    int width;
    uint32_t value;
    std::optional<std::string> one;
    std::optional<std::string> two;
  };
  // Distances count back from the last byte, 140: 19 gives 121, the second entry, so ONE is lost
  // and TWO is found. ONE's data ends at 54; with length 6 it would start at 49, and its 50-byte
  // name field at -1. End distance 0 moves TWO's data to 135 to 140, so its name field is read
  // from 85 and does not match. A count of 65535 does no harm to entries that are really there.
  const Case cases[] = {
      {"directory before the file", distance, 4, 0xFFFFFFF0u, none, none},
      {"directory inside the trailer", distance, 4, 5, none, none},
      {"directory at the last byte", distance, 4, 0, none, none},
      {"directory from the second entry", distance, 4, 19, none, "second"},
      {"more entries than the file holds", count, 2, 0xFFFF, "first", "second"},
      {"no entries", count, 2, 0, none, none},
      {"huge length", length0, 4, 0x7FFFFFFF, none, "second"},
      {"negative length", length0, 4, 0x80000000u, none, "second"},
      {"name field one byte before the file", length0, 4, 6, none, "second"},
      {"end distance past the start", end1, 4, 0xFFFFFFFFu, "first", none},
      {"data at the end, name field elsewhere", end1, 4, 0, "first", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string archive = good;
    if (c.width == 2) {
      test::PatchUint16(archive, c.position, static_cast<uint16_t>(c.value));
    } else {
      test::PatchUint32(archive, c.position, c.value);
    }
    WriteWholeFile("a.bgf", archive);
    // The archive opens in every row; the damage shows only when a name is looked up, and then as
    // a name that is not found.
    ASSERT_EQ(OpenBigfile("a.bgf"), 1);
    EXPECT_EQ(ReadMember(1, "ONE"), c.one);
    EXPECT_EQ(ReadMember(1, "TWO"), c.two);
    EXPECT_EQ(ReadMember(1, "THREE"), none);
    EXPECT_EQ(CloseBigfile(1), kBigfileOk);
  }
}

// The first of two equal names normally wins, but an entry whose data lies outside the file does
// not end the search.
TEST_F(BrokenArchiveTest, ABrokenEntryGivesWayToALaterOneOfTheSameName) {
  std::string archive = Archive({{"A", "broken"}, {"A", "sound"}});
  test::PatchUint32(archive, test::EntryPosition(archive, 2, 0) + 2, 0x7FFFFFFF);
  WriteWholeFile("a.bgf", archive);
  ASSERT_EQ(OpenBigfile("a.bgf"), 1);
  EXPECT_EQ(ReadMember(1, "A"), "sound");
}

// Values without a text of their own count as handle numbers, even 246 and 252, which lie between
// the error values.
TEST(BigfileErrorText, GivesTheFixedTextOfEachValue) {
  const std::pair<uint8_t, const char*> cases[] = {
      {0, "Ok"},
      {245, "More than 500 files open"},
      {247, "Internal error"},
      {248, "Too many bigfiles open"},
      {249, "File is not a Bigfile"},
      {250, "Write protection"},
      {251, "Bad handle"},
      {253, "Seek out of range"},
      {254, "File not found in Bigfile"},
      {255, "Bigfile not found"},
      {1, "Not an Error. Handle number"},
      {5, "Not an Error. Handle number"},
      {244, "Not an Error. Handle number"},
      {246, "Not an Error. Handle number"},
      {252, "Not an Error. Handle number"},
  };
  // The plus sign turns the byte into an int, so a failure prints the number and not a character.
  for (const auto& [value, text] : cases) EXPECT_EQ(BigfileErrorText(value), text) << +value;
}

}  // namespace
}  // namespace zolt
