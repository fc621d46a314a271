/*
 * Loads a picture of two pixels from a plain file and from inside an archive, then asks an archive
 * for a picture it does not hold. The tests lean on the fixture's memory total and log: after
 * FreeImage nothing may still be counted, and the absence of ZOLT.LOG means that no error was
 * reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"
#include "files/io_messages.h"
#include "images/pcx.h"
#include "pcx_fixture.h"
#include "support/temp_dir.h"
#include "tools/bgf/archive_writer.h"

namespace zolt {
namespace {

using test::PcxFile;
using test::PcxHeaderFields;
using test::PixelsOf;
using test::Rgb565;

using PcxLoadTest = test::PictureTest;

// The single row holds its red, green and blue planes in turn. A byte with both top bits set is a
// run code: 0xC2 0xFF gives red 255 twice, 0x80 and 0x40 stand for themselves as green, and 0xC2
// 0x08 gives blue 8 twice.
std::string TwoByOne() {
  PcxHeaderFields fields;
  fields.xmax = 1;
  return PcxFile(fields, {0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08});
}

const std::vector<uint16_t> kTwoByOnePixels = {Rgb565(31, 32, 1), Rgb565(31, 16, 1)};

TEST_F(PcxLoadTest, LoadsFromDiskAndReleasesEverythingButTheImage) {
  test::WriteWholeFile("pic.pcx", TwoByOne());
  Image image;
  LoadPcx("pic.pcx", "", image);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.pitch, 4);
  EXPECT_TRUE(image.allocated);
  EXPECT_EQ(image.name, "pic.pcx");
  EXPECT_EQ(PixelsOf(image), kTwoByOnePixels);
  // Equality with the one pixel block shows that the buffers used while loading are already
  // released.
  EXPECT_EQ(Held(), BlockSize(image.pixels));
  FreeImage(image);
  EXPECT_EQ(Held(), 0);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(PcxLoadTest, LoadsASubFileOfABigfileAsFromDisk) {
  // The entry is stored in capitals and asked for in small letters, so the lookup must ignore
  // case; the image keeps the name as asked.
  test::WriteWholeFile("pictures.bgf",
                       bgf::BuildArchive({{"OTHER.PCX", "x"}, {"PIC.PCX", TwoByOne()}}));
  Image image;
  LoadPcx("pic.pcx", "pictures.bgf", image);
  EXPECT_EQ(image.name, "pic.pcx");
  EXPECT_EQ(PixelsOf(image), kTwoByOnePixels);
  FreeImage(image);
  EXPECT_EQ(Held(), 0);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(PcxLoadTest, AMissingSubFileGivesAnEmptyFileAndTheHeaderFaults) {
  test::WriteWholeFile("pictures.bgf", bgf::BuildArchive({{"OTHER.PCX", "x"}}));
  Image image;
  LoadPcx("pic.pcx", "pictures.bgf", image);
  // The archive's two entries, then the loader's own for the empty file's header, in order.
  EXPECT_EQ(Log(),
            "Error I/O ERROR " + readAccessText +
                "\r\rError occured while open sub file \"pic.pcx\" of main file \"pictures.bgf\" ! "
                "\r\n"
                "Error I/O Error ! An error occured when trying to load sub file \"pic.pcx\" from "
                "main file \"pictures.bgf\" ! \r\n"
                "Error FILE ERROR Following file has not a valid pcx format : pic.pcx\r\n"
                "Error FILE ERROR Following pcx file is not compressed : pic.pcx\r\n"
                "Error FILE ERROR Following file is not a 24 Bit 64 Kb color pcx : pic.pcx\r\n");
  // Zero bounds still give 0 - 0 + 1 = 1 column, padded to 2. New memory is filled with 0xA5, so
  // zeros here were really written.
  EXPECT_EQ(PixelsOf(image), (std::vector<uint16_t>{0, 0}));
  FreeImage(image);
  EXPECT_EQ(Held(), 0);
}

}  // namespace
}  // namespace zolt
