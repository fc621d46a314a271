/*
 * Checks that SaveSprite and LoadSprite agree on one byte layout: 16-bit pixels, low byte first,
 * followed by a four-byte trailer with width and then height. Loading is fed hand-written bytes,
 * both as a plain file and as an archive entry, so it is tested apart from saving. Answers to the
 * overwrite question are queued before the save that asks it, and boxes and log are read
 * afterwards. The failures that end the process run as death tests, which look at exit code and
 * stderr.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "images/sprite_file.h"
#include "pcx_fixture.h"
#include "platform/headless/script.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"
#include "tools/bgf/archive_writer.h"

namespace zolt {
namespace {

using test::PixelsOf;

class SpriteFileTest : public test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // The record of shown boxes outlives a single test, so it is emptied here; otherwise the exact
    // counts below would depend on which tests ran before.
    headless::ClearShownBoxes();
  }
  // A 3 x 2 image whose pixels have two different bytes each.
  static Image ThreeByTwo() {
    Image image;
    CreateImage(image, 3, 2, false);
    // Unequal bytes make a swapped byte order visible: 0x0102 has to appear in the file as 02 01.
    // The caller frees the image.
    const uint16_t pixels[] = {0x0102, 0x0304, 0x0506, 0xF0E1, 0xD2C3, 0xB4A5};
    std::copy(pixels, pixels + 6, image.pixels);
    return image;
  }
};

// Both lengths are given explicitly because the trailer contains zero bytes; without the 4, the
// string would stop after \x03.
const std::string kThreeByTwoFile =
    std::string("\x02\x01\x04\x03\x06\x05\xE1\xF0\xC3\xD2\xA5\xB4", 12) +
    std::string("\x03\x00\x02\x00", 4);

TEST_F(SpriteFileTest, SavesPixelsThenWidthAndHeight) {
  Image image = ThreeByTwo();
  SaveSprite("Arrow.spr", image);
  EXPECT_EQ(test::ReadWholeFile("Arrow.spr"), kThreeByTwoFile);
  EXPECT_TRUE(headless::ShownBoxes().empty());
  FreeImage(image);
}

TEST_F(SpriteFileTest, LoadsTheSameImageFromDiskAndFromABigfile) {
  test::WriteWholeFile("Arrow.spr", kThreeByTwoFile);
  // The wanted entry comes second and in capitals, so loading must match names regardless of case
  // and start past the six bytes of the first entry.
  test::WriteWholeFile(
      "sprites.bgf", bgf::BuildArchive({{"FIRST.SPR", "abcdef"}, {"ARROW.SPR", kThreeByTwoFile}}));
  Image original = ThreeByTwo();
  for (const char* bigfile : {"", "sprites.bgf"}) {
    Image image;
    LoadSprite("Arrow.spr", bigfile, image);
    EXPECT_EQ(image.width, 3) << bigfile;
    EXPECT_EQ(image.height, 2) << bigfile;
    // Three pixels of two bytes make a row of 6, two rows make 12, and maxX is the last column, 3
    // - 1.
    EXPECT_EQ(image.pitch, 6) << bigfile;
    EXPECT_EQ(image.byteSize, 12) << bigfile;
    EXPECT_EQ(image.maxX, 2) << bigfile;
    EXPECT_TRUE(image.allocated) << bigfile;
    // The name stays as the caller spelled it, not as the archive does.
    EXPECT_EQ(image.name, "Arrow.spr") << bigfile;
    EXPECT_EQ(PixelsOf(image), PixelsOf(original)) << bigfile;
    FreeImage(image);
  }
  FreeImage(original);
  EXPECT_EQ(Held(), 0);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(SpriteFileTest, SavedAndLoadedAgainKeepsTheImage) {
  Image image;
  CreateImage(image, 17, 5, false);
  // The largest value, 84 * 771 = 64764, still fits 16 bits, so all 85 pixels differ and a
  // misplaced one shows.
  for (int32_t i = 0; i < 17 * 5; ++i) image.pixels[i] = static_cast<uint16_t>(i * 771);
  SaveSprite("big.spr", image);
  Image back;
  LoadSprite("big.spr", "", back);
  EXPECT_EQ(back.width, 17);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(PixelsOf(back), PixelsOf(image));
  FreeImage(back);
  FreeImage(image);
  EXPECT_EQ(Held(), 0);
}

TEST_F(SpriteFileTest, ShortFilesGiveBlackMissingPixelsInsideTheBlock) {
  struct Case {
    const char* what;
    std::string file;
    int32_t width, height;
    std::vector<uint16_t> pixels;
  };
  // The last four bytes are the trailer, and whatever a file lacks counts as zero. Two bytes 03 00
  // thus give width 3 and height 0. In the seven-byte case three bytes precede the trailer: 11 11
  // fills the first pixel and 22 becomes the low byte of the second, giving 0x0022.
  const std::vector<Case> cases = {
      {"empty", "", 0, 0, {}},
      {"shorter than a trailer", std::string("\x03\x00", 2), 3, 0, {}},
      {"a trailer alone", std::string("\x02\x00\x02\x00", 4), 2, 2, {0, 0, 0, 0}},
      {"two of four pixels",
       std::string("\x11\x11\x22\x22\x02\x00\x02\x00", 8),
       2,
       2,
       {0x1111, 0x2222, 0, 0}},
      {"half a pixel", std::string("\x11\x11\x22\x02\x00\x01\x00", 7), 2, 1, {0x1111, 0x0022}},
  };
  for (const Case& c : cases) {
    test::WriteWholeFile("short.spr", c.file);
    test::WriteWholeFile("short.bgf", bgf::BuildArchive({{"SHORT.SPR", c.file}}));
    for (const char* bigfile : {"", "short.bgf"}) {
      Image image;
      LoadSprite("short.spr", bigfile, image);
      EXPECT_EQ(image.width, c.width) << c.what << " " << bigfile;
      EXPECT_EQ(image.height, c.height) << c.what << " " << bigfile;
      // Room is needed for the whole picture, not just for the bytes found: two of four pixels
      // supply 4 bytes, while 2 x 2 pixels take 8.
      EXPECT_GE(BlockSize(image.pixels), image.byteSize) << c.what << " " << bigfile;
      EXPECT_EQ(PixelsOf(image), c.pixels) << c.what << " " << bigfile;
      FreeImage(image);
    }
  }
  EXPECT_EQ(Held(), 0);
}

TEST_F(SpriteFileTest, ATrailerTooLargeForAnImageIsLoggedAndGivesNoPicture) {
  // Read as unsigned, both sides are 65535; at two bytes a pixel that is about 8.6 billion bytes,
  // more than 32 bits can count.
  test::WriteWholeFile("huge.spr", std::string("\x01\x02\xFF\xFF\xFF\xFF", 6));
  Image image;
  LoadSprite("huge.spr", "", image);
  EXPECT_EQ(Log(),
            "Error FILE ERROR Following sprite file has no valid picture size : huge.spr\r\n");
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_EQ(image.byteSize, 0);
  // An image left empty by a failed load can still be passed to FreeImage.
  FreeImage(image);
  EXPECT_EQ(Held(), 0);
}

TEST_F(SpriteFileTest, AnExistingFileIsReplacedOnlyAfterYes) {
  Image image = ThreeByTwo();
  test::WriteWholeFile("Arrow.spr", "old");
  headless::QueueBoxAnswer(platform::MBID_NO);
  SaveSprite("Arrow.spr", image);
  EXPECT_EQ(test::ReadWholeFile("Arrow.spr"), "old");
  // Fatal on a mismatch, since the next line indexes the first box.
  ASSERT_EQ(headless::ShownBoxes().size(), 1u);
  EXPECT_EQ(headless::ShownBoxes()[0].caption, "MESSAGE");
  headless::QueueBoxAnswer(platform::MBID_YES);
  SaveSprite("Arrow.spr", image);
  EXPECT_EQ(test::ReadWholeFile("Arrow.spr"), kThreeByTwoFile);
  // The count runs on from the refused save: one box for each attempt.
  EXPECT_EQ(headless::ShownBoxes().size(), 2u);
  FreeImage(image);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

// What the log of the ending run must hold; checked on the way out, since the run ends
// inside the call.
std::string expectedLog;
// Runs as an atexit handler, which takes no arguments, hence the global expectedLog. That string
// was constructed before the handler was registered, so it is destroyed only after the handler has
// run. The verdict goes to stderr, the stream EXPECT_EXIT matches.
void ReportWhetherTheLogIsAsExpected() {
  std::fputs(test::ReadWholeFile("ZOLT.LOG") == expectedLog ? "log as expected\n" : "log differs\n",
             stderr);
}

using SpriteFileDeathTest = SpriteFileTest;

TEST_F(SpriteFileDeathTest, AFileThatCannotBeCreatedIsLoggedAndEndsTheRunWith103) {
  // 34 characters after the folder: the log text has room for the first 28 of the name.
  const std::string name = "missing/" + std::string(34, 'a');
  // The folder does not exist, so the file cannot be created. The 28 characters kept are the 8 of
  // "missing/" and 20 of the letters.
  EXPECT_EXIT(
      {
        Image image = ThreeByTwo();
        expectedLog =
            "Error I/O ERROR File access denied !  (read, open or write)\r\rPOSSIBLE reasons :\r"
            "- The file is missing or write-protected\r"
            "- The file lies on a CD or another write-protected medium\r"
            "- The file is blocked by windows or another application\r\rFile : " +
            name.substr(0, 28) + "\r\n";
        std::atexit(ReportWhetherTheLogIsAsExpected);
        SaveSprite(name, image);
      },
      ::testing::ExitedWithCode(103), "file not open(.|\n)*log as expected");
}

TEST_F(SpriteFileDeathTest, AWriteThatCannotCompleteEndsTheRunWith101) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // /dev/full can be opened but fails writes as if the disk were full, so this reaches the write
  // error, code 101, instead of the open error, 103.
  std::filesystem::create_symlink("/dev/full", "full.spr");
  EXPECT_EXIT(
      {
        Image image = ThreeByTwo();
        SaveSprite("full.spr", image);
      },
      ::testing::ExitedWithCode(101), "disk write error.*full\\.spr");
}

}  // namespace
}  // namespace zolt
