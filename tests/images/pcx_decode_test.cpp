/*
 * Feeds DecodePcx picture files built in memory and checks the pixels, the size, the log text and
 * the memory still held afterwards. A test fills header fields, PcxFile joins them with run-coded
 * data, Decode hands the bytes over, and the result is compared with values worked by hand or with
 * a reference decoder. Decodes within a test share the log file and the memory count, so a test
 * that compares the log case by case removes the file in between, and decoded images go through
 * FreeImage before Held() is expected to be 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "images/pcx.h"
#include "pcx_fixture.h"
#include "support/pcx_reference.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::PcxFile;
using test::PcxHeaderFields;
using test::PixelsOf;
using test::Rgb565;

class PcxDecodeTest : public test::PictureTest {
 protected:
  // The record is returned by value, but its pixel pointer refers to memory obtained by DecodePcx,
  // so the caller has to pass the result to FreeImage.
  Image Decode(const std::string& file, const std::string& name = "pic.pcx") {
    Image image;
    DecodePcx(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int32_t>(file.size()),
              name, image);
    return image;
  }
};

PcxHeaderFields Size(uint16_t width, uint16_t height) {
  PcxHeaderFields fields;
  // The header stores the last column and row, not the size: 2 x 1 becomes xmax 1 and ymax 0.
  fields.xmax = static_cast<uint16_t>(width - 1);
  fields.ymax = static_cast<uint16_t>(height - 1);
  return fields;
}

struct DecodeCase {
  const char* what;
  PcxHeaderFields header;
  std::vector<uint8_t> data;
  // The width of the decoded image, which is the header's width rounded up to an even number: 3
  // becomes 4.
  int32_t width;
  int32_t height;
  std::vector<uint16_t> pixels;
};

TEST_F(PcxDecodeTest, WorkedExamplesDecodeToTheirPixels) {
  const uint16_t white = 0xFFFF;
  // The first example by hand: the run 0xC2 0xFF gives two reds of 255 >> 3 = 31, the single
  // values 0x80 and 0x40 give greens of 128 >> 2 = 32 and 64 >> 2 = 16, and the run 0xC2 0x08
  // gives two blues of 8 >> 3 = 1.
  const std::vector<uint16_t> twoByOne = {Rgb565(31, 32, 1), Rgb565(31, 16, 1)};
  PcxHeaderFields offset;
  offset.xmin = 10;
  offset.xmax = 11;
  offset.ymin = 300;
  offset.ymax = 300;
  PcxHeaderFields ignored = Size(2, 1);
  ignored.version = 0;
  ignored.bitsPerPixel = 1;
  ignored.bytesPerLine = 777;
  PcxHeaderFields oddWidthOtherLineField = Size(3, 1);
  oddWidthOtherLineField.bytesPerLine = 5;
  // Plane lines here are padded to an even length. A single value in the padding column is dropped
  // and leaves 0, while a run that reaches or starts there is stored: 0x33 vanishes in the 1 x 1
  // case, but 0xC1 0xF8 in column 3 gives red 31. Values of 0xC0 and above can only be written as
  // runs, hence 0xC1 0xFF for a lone 255.
  const std::vector<DecodeCase> cases = {
      {"2 x 1 from its bytes", Size(2, 1), {0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08}, 2, 1, twoByOne},
      {"1 x 1: single values at the padding position are 0",
       Size(1, 1),
       {0x10, 0x33, 0x20, 0x33, 0x30, 0x33},
       2,
       1,
       {Rgb565(2, 8, 6), 0}},
      {"4 x 2 with truncated colours",
       Size(4, 2),
       {0xC1, 0xFF, 0x08, 0x07, 0x00, 0xC1, 0xFF, 0x04, 0x03, 0x00, 0xC1,
        0xFF, 0x08, 0x07, 0x00, 0xC4, 0x80, 0xC4, 0x40, 0xC4, 0x20},
       4,
       2,
       {white, 0x0821, 0, 0, Rgb565(16, 16, 4), Rgb565(16, 16, 4), Rgb565(16, 16, 4),
        Rgb565(16, 16, 4)}},
      {"odd width 3, padding bytes as single values",
       Size(3, 1),
       {0x08, 0x10, 0x18, 0x55, 0x04, 0x08, 0x0C, 0x55, 0x08, 0x10, 0x18, 0x55},
       4,
       1,
       {Rgb565(1, 1, 1), Rgb565(2, 2, 2), Rgb565(3, 3, 3), 0}},
      {"odd width 3, a run of 4 covers the padding column",
       Size(3, 1),
       {0xC4, 0xF8, 0xC4, 0xFC, 0xC4, 0xF8},
       4,
       1,
       {white, white, white, white}},
      {"odd width 3, a run at the padding position",
       Size(3, 1),
       {0, 0, 0, 0xC1, 0xF8, 0, 0, 0, 0xC1, 0x20, 0, 0, 0, 0xC1, 0x08},
       4,
       1,
       {0, 0, 0, Rgb565(31, 8, 1)}},
      {"odd width 3 with some other bytes-per-line field",
       oddWidthOtherLineField,
       {0x08, 0x10, 0x18, 0x55, 0x04, 0x08, 0x0C, 0x55, 0x08, 0x10, 0x18, 0x55},
       4,
       1,
       {Rgb565(1, 1, 1), Rgb565(2, 2, 2), Rgb565(3, 3, 3), 0}},
      {"Xmin and Ymin other than 0", offset, {0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08}, 2, 1, twoByOne},
      {"version, bits per pixel and bytes per line have no effect",
       ignored,
       {0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08},
       2,
       1,
       twoByOne},
      {"a run past the end of a plane line goes on in the next",
       Size(2, 1),
       {0xC3, 0xFF, 0x80, 0xC2, 0x08},
       2,
       1,
       {Rgb565(31, 63, 1), Rgb565(31, 32, 1)}},
      {"a run of count 0 stores nothing",
       Size(2, 1),
       {0xC0, 0x55, 0xC2, 0xFF, 0x80, 0xC0, 0x00, 0x40, 0xC2, 0x08},
       2,
       1,
       twoByOne},
  };
  for (const DecodeCase& c : cases) {
    Image image = Decode(PcxFile(c.header, c.data));
    EXPECT_EQ(image.width, c.width) << c.what;
    EXPECT_EQ(image.height, c.height) << c.what;
    EXPECT_TRUE(image.allocated) << c.what;
    EXPECT_EQ(PixelsOf(image), c.pixels) << c.what;
    FreeImage(image);
  }
  EXPECT_EQ(Held(), 0);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(PcxDecodeTest, OddWidthWhoseLineFieldEqualsTheWidthReadsUnpaddedLines) {
  // The layout that common writers use for odd widths: plane lines of exactly 3 bytes.
  PcxHeaderFields fields = Size(3, 2);
  fields.bytesPerLine = 3;
  // Two lines of three planes of 3 values make 18, where padded lines would need 24. The runs of 3
  // fill their plane lines exactly, so the last pixel of the second row stays 0 as well.
  const std::vector<uint8_t> data = {0x08, 0x10, 0x18, 0x04, 0x08, 0x0C, 0x08, 0x10,
                                     0x18, 0xC3, 0xF8, 0xC3, 0xFC, 0xC3, 0xF8};
  Image image = Decode(PcxFile(fields, data));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(PixelsOf(image),
            (std::vector<uint16_t>{Rgb565(1, 1, 1), Rgb565(2, 2, 2), Rgb565(3, 3, 3), 0, 0xFFFF,
                                   0xFFFF, 0xFFFF, 0}));
  FreeImage(image);
}

TEST_F(PcxDecodeTest, DataEndingEarlyLeavesWhatWasNotDecodedBlack) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    std::vector<uint16_t> pixels;
  };
  // Data comes line by line, red then green then blue, so the place where it stops decides what
  // stays 0. For 0xC2 0xFF 0x80 both reds are 31 and the first green is 32; the second green, the
  // blues and the second line are 0.
  const std::vector<Case> cases = {
      {"no data", {}, {0, 0, 0, 0}},
      {"inside the first red line", {0x80}, {Rgb565(16, 0, 0), 0, 0, 0}},
      {"inside a green line", {0xC2, 0xFF, 0x80}, {Rgb565(31, 32, 0), Rgb565(31, 0, 0), 0, 0}},
      {"a run code without its value",
       {0xC2, 0xFF, 0xC2},
       {Rgb565(31, 0, 0), Rgb565(31, 0, 0), 0, 0}},
      {"after the first line", {0xC2, 0xFF, 0xC2, 0xFF, 0xC2, 0xFF}, {0xFFFF, 0xFFFF, 0, 0}},
  };
  for (const Case& c : cases) {
    Image image = Decode(PcxFile(Size(2, 2), c.data));
    EXPECT_EQ(PixelsOf(image), c.pixels) << c.what;
    FreeImage(image);
  }
  EXPECT_EQ(Held(), 0);
}

TEST_F(PcxDecodeTest, HeaderFaultsAreLoggedInOrderAndLoadingGoesOn) {
  PcxHeaderFields fields = Size(2, 1);
  fields.manufacturer = 5;
  fields.encoding = 0;
  fields.planes = 1;
  Image image = Decode(PcxFile(fields, {0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08}), "bad.pcx");
  EXPECT_EQ(Log(),
            "Error FILE ERROR Following file has not a valid pcx format : bad.pcx\r\n"
            "Error FILE ERROR Following pcx file is not compressed : bad.pcx\r\n"
            "Error FILE ERROR Following file is not a 24 Bit 64 Kb color pcx : bad.pcx\r\n");
  // The pixels equal those of a sound header: planes = 1 is logged, yet three planes are still
  // read.
  EXPECT_EQ(PixelsOf(image), (std::vector<uint16_t>{Rgb565(31, 32, 1), Rgb565(31, 16, 1)}));
  EXPECT_EQ(image.name, "bad.pcx");
  FreeImage(image);
}

TEST_F(PcxDecodeTest, EachHeaderCheckIsMadeOnItsOwn) {
  struct Case {
    uint8_t manufacturer, encoding, planes;
    const char* message;
  };
  // The passing values are 10, 1 and 3. Each case breaks one of them and expects one message, even
  // with no data behind the header.
  for (const Case& c : {Case{0, 1, 3, "Following file has not a valid pcx format : "},
                        Case{10, 2, 3, "Following pcx file is not compressed : "},
                        Case{10, 1, 4, "Following file is not a 24 Bit 64 Kb color pcx : "}}) {
    std::filesystem::remove("ZOLT.LOG");
    PcxHeaderFields fields = Size(2, 1);
    fields.manufacturer = c.manufacturer;
    fields.encoding = c.encoding;
    fields.planes = c.planes;
    // A name longer than a text: the message and the name together are cut to 255.
    const std::string name(300, 'n');
    Image image = Decode(PcxFile(fields, {}), name);
    const std::string text = (std::string(c.message) + name).substr(0, 255);
    EXPECT_EQ(Log(), "Error FILE ERROR " + text + "\r\n");
    FreeImage(image);
  }
}

TEST_F(PcxDecodeTest, SizesThatMakeNoImageAreRefusedAndLogged) {
  struct Case {
    const char* what;
    uint16_t xmin, xmax, ymin, ymax;
  };
  // A side is max - min + 1, so 3 - 5 + 1 = -1 and 8 - 9 + 1 = 0 are below 1. The last case is
  // 32768 x 32769 pixels of 2 bytes, 2147549184 bytes, more than a signed 32-bit count can hold.
  for (const Case& c : {Case{"width below 1", 5, 3, 0, 0}, Case{"height below 1", 0, 0, 9, 8},
                        Case{"bytes past 32 bits", 0, 65535, 0, 65535},
                        Case{"just past 32 bits", 0, 32767, 0, 32768}}) {
    std::filesystem::remove("ZOLT.LOG");
    PcxHeaderFields fields;
    fields.xmin = c.xmin;
    fields.xmax = c.xmax;
    fields.ymin = c.ymin;
    fields.ymax = c.ymax;
    Image image;
    // This pointer refers to no heap block, so DecodePcx must overwrite the old record without
    // freeing or reusing its pixels.
    image.pixels = reinterpret_cast<uint16_t*>(&image);  // a stale record
    image.allocated = true;
    image.width = 7;
    // The size 130 is the 128-byte header plus two data bytes. The temporary string lives until
    // the end of the full expression, so the pointer stays valid during the call.
    DecodePcx(reinterpret_cast<const uint8_t*>(PcxFile(fields, {0xC2, 0xFF}).data()), 130,
              "big.pcx", image);
    EXPECT_EQ(Log(), "Error FILE ERROR Following pcx file has no valid picture size : big.pcx\r\n")
        << c.what;
    EXPECT_EQ(image.pixels, nullptr) << c.what;
    EXPECT_FALSE(image.allocated) << c.what;
    EXPECT_EQ(image.width, 0) << c.what;
    EXPECT_EQ(image.height, 0) << c.what;
    EXPECT_EQ(image.byteSize, 0) << c.what;
    EXPECT_EQ(Held(), 0) << c.what;
  }
}

// A header alone cannot make the loader ask for the memory of the picture it declares; one
// whose data could fill it, even if only with runs, is made as before.
TEST_F(PcxDecodeTest, PicturesTheirDataCannotFillAreRefusedBeforeTheirMemoryIsTaken) {
  static std::size_t largest = 0;
  const ReallocateFunction earlier = SetReallocateFunction([](void* block, std::size_t size) {
    largest = std::max(largest, size);
    return std::realloc(block, size);
  });
  // 32000 x 32000 x 2 is 2048000000 bytes, which still fits a signed 32-bit count, so this refusal
  // comes from the short data and not from the size check.
  for (const auto& [width, height] : {std::pair{32000, 32000}, std::pair{65535, 30}}) {
    std::filesystem::remove("ZOLT.LOG");
    largest = 0;
    Image image = Decode(PcxFile(Size(width, height), {0xC2, 0xFF}), "big.pcx");
    EXPECT_EQ(Log(),
              "Error FILE ERROR Following pcx file is too short for its picture size : "
              "big.pcx\r\n");
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    // The bound leaves room for small requests, while the pixels of the 65535 x 30 picture,
    // widened to 65536, would take 3932160 bytes.
    EXPECT_LT(largest, 4096u);
  }
  SetReallocateFunction(earlier);
  // 300 x 120 (72000 bytes) takes 108000 plane values: 1715 runs of 63 hold them, one fewer
  // does not.
  const std::vector<uint8_t> runs(2 * 1715, 0xFF);
  Image image = Decode(PcxFile(Size(300, 120), runs));
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(PixelsOf(image), std::vector<uint16_t>(300 * 120, 0xFFFF));
  FreeImage(image);
  // Dropping one two-byte run leaves 1714 x 63 = 107982 values, 18 short of 108000; the full 1715
  // runs give 108045.
  image = Decode(PcxFile(Size(300, 120), std::vector<uint8_t>(runs.begin(), runs.end() - 2)));
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(Held(), 0);
}

TEST_F(PcxDecodeTest, BrokenFilesEndCleanlyInsideTheImage) {
  // Run under the address sanitizer, any read past the data or write past the image fails.
  PcxHeaderFields onePlane = Size(4, 2);
  onePlane.planes = 1;
  // These bytes are 300 runs of 63, or 18900 values, for a picture that stores 4 x 3 x 2 = 24.
  const std::vector<uint8_t> runsPastEveryEnd(600, 0xFF);
  struct Case {
    const char* what;
    std::string file;
    int32_t width, height;
    std::vector<uint16_t> pixels;
  };
  // Missing header bytes count as 0, so an empty file declares 0 - 0 + 1 = 1 by 1, widened to 2.
  // In the last case the run of 8 fills four reds and then four greens: 0xF8 gives 31 as red and
  // 62 as green, and the rest stays 0.
  const std::vector<Case> cases = {
      {"empty file: the header reads as zeros", "", 2, 1, {0, 0}},
      {"shorter than the header", PcxFile(Size(2, 1), {}).substr(0, 12), 2, 1, {0, 0}},
      {"header only", PcxFile(Size(2, 2), {}), 2, 2, {0, 0, 0, 0}},
      {"runs of 63 past every end", PcxFile(Size(3, 2), runsPastEveryEnd), 4, 2,
       std::vector<uint16_t>(8, 0xFFFF)},
      {"one plane of data, carried on into green",
       PcxFile(onePlane, {0xC8, 0xF8}),
       4,
       2,
       {Rgb565(31, 62, 0), Rgb565(31, 62, 0), Rgb565(31, 62, 0), Rgb565(31, 62, 0), 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Image image = Decode(c.file);
    EXPECT_EQ(image.width, c.width) << c.what;
    EXPECT_EQ(image.height, c.height) << c.what;
    EXPECT_EQ(PixelsOf(image), c.pixels) << c.what;
    FreeImage(image);
  }
  EXPECT_EQ(Held(), 0);
}

TEST_F(PcxDecodeTest, AFailedPixelAllocationLeavesAnImageWithoutPixels) {
  SetReallocateFunction([](void*, std::size_t size) -> void* {
    return size > 1000 ? nullptr : std::realloc(nullptr, size);
  });
  Image image = Decode(PcxFile(Size(100, 100), {0xC2, 0xFF}));
  EXPECT_EQ(image.pixels, nullptr);
  // Unlike a refused size, a failed allocation keeps the geometry and the allocated flag, so
  // FreeImage must accept a record whose pixels are null.
  EXPECT_TRUE(image.allocated);
  EXPECT_EQ(image.width, 100);
  FreeImage(image);
  EXPECT_EQ(Held(), 0);
}

// A small random header, mostly sound, sometimes with a wrong field, an empty or inverted
// size, or unpadded odd lines; then random data rich in run codes, of any length.
std::string RandomPcxFile(std::mt19937& random) {
  const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  PcxHeaderFields fields;
  if (pick(8) == 0) fields.manufacturer = static_cast<uint8_t>(random());
  if (pick(8) == 0) fields.encoding = static_cast<uint8_t>(random());
  if (pick(8) == 0) fields.planes = static_cast<uint8_t>(pick(5));
  fields.xmin = static_cast<uint16_t>(pick(4));
  fields.ymin = static_cast<uint16_t>(pick(4));
  // A pick of 0 puts xmax one below xmin, an empty width. When xmin is 0 as well, the 16-bit field
  // wraps to 65535 and the header declares a width of 65536. The height works the same way.
  fields.xmax = static_cast<uint16_t>(fields.xmin + pick(18) - 1);
  fields.ymax = static_cast<uint16_t>(fields.ymin + pick(6) - 1);
  const int width = fields.xmax - fields.xmin + 1;
  // For an odd width, about half the files declare unpadded lines and half padded ones: 5 gives 5
  // or 6. For an even width both choices are equal.
  fields.bytesPerLine = static_cast<uint16_t>(pick(2) == 0 ? width : width + width % 2);
  std::vector<uint8_t> data(static_cast<std::size_t>(pick(400)));
  // A third of the bytes get both top bits set, and a quarter of the others have them by chance,
  // so about half have the form of a run code.
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(pick(3) == 0 ? 0xC0 | random() : random());
  const std::string file = PcxFile(fields, data);
  // About one file in 16 is cut to fewer than 140 bytes, mostly inside the 128-byte header.
  return pick(16) == 0 ? file.substr(0, static_cast<std::size_t>(pick(140))) : file;
}

TEST_F(PcxDecodeTest, RandomFilesDecodeAsTheReferenceDecoderSays) {
  std::mt19937 random(2024);
  for (int round = 0; round < 2000; ++round) {
    const std::string file = RandomPcxFile(random);
    // The reference gets the same bytes and name and returns its log entries as data, which are
    // joined below into the format of the log file.
    const test::ReferencePicture expected = test::DecodePcxReference(file, "r.pcx");
    std::remove("ZOLT.LOG");
    Image image = Decode(file, "r.pcx");
    std::string expectedLog;
    for (const test::LogEntry& entry : expected.log) {
      expectedLog += "Error " + entry.title + " " + entry.text + "\r\n";
    }
    ASSERT_EQ(Log(), expectedLog) << "round " << round;
    ASSERT_EQ(image.width, expected.width) << "round " << round;
    ASSERT_EQ(image.height, expected.height) << "round " << round;
    ASSERT_EQ(PixelsOf(image), expected.pixels) << "round " << round;
    FreeImage(image);
  }
  EXPECT_EQ(Held(), 0);
}

}  // namespace
}  // namespace zolt
