// The preview's PNG writer: what zlib reads back from it is exactly the picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"
#include "tools/asset_preview/png_file.h"

namespace zolt::preview {
namespace {

// `size` is the length the caller expects. The buffer has one byte more, so a stream that is one
// byte too long comes out longer and fails the comparison, and a still longer one makes uncompress
// fail.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, std::size_t size) {
  std::vector<uint8_t> data(size + 1);
  uLongf length = static_cast<uLongf>(data.size());
  if (uncompress(data.data(), &length, stream.data(), stream.size()) != Z_OK) {
    ADD_FAILURE() << "zlib cannot read the stream back";
    return {};
  }
  // uncompress has replaced `length` by the number of bytes it really wrote, so a short stream
  // gives a short result.
  return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)};
}

TEST(Png, HoldsTheImageAsEightBitRgbRows) {
  // White, black, the three pure channels, and 0x0821, which has the lowest bit of each channel
  // set and so shows how 5 and 6 bits widen to 8.
  std::vector<uint16_t> pixels = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x0821};
  Image image;
  InitImageGeometry(image, 3, 2);
  image.pixels = pixels.data();
  const std::vector<uint8_t> png = EncodePng(image);
  // The signature takes 8 bytes, the IHDR chunk 4 + 4 + 13 + 4 = 25 and an empty IEND chunk 12.
  ASSERT_GT(png.size(), 8u + 25u + 12u);
  EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
  // IHDR: length 13, width 3, height 2, 8 bits, RGB, and a CRC that zlib agrees with.
  const uint8_t* ihdr = png.data() + 8;
  EXPECT_EQ(std::string(ihdr + 4, ihdr + 8), "IHDR");
  // PNG numbers are big-endian, so a small width shows in the last of its four bytes.
  EXPECT_EQ(ihdr[11], 3);
  EXPECT_EQ(ihdr[15], 2);
  EXPECT_EQ(ihdr[16], 8);
  EXPECT_EQ(ihdr[17], 2);
  const uint32_t crc = (uint32_t{ihdr[21]} << 24) | (uint32_t{ihdr[22]} << 16) |
                       (uint32_t{ihdr[23]} << 8) | ihdr[24];
  // The CRC covers the chunk's type and data, 4 + 13 = 17 bytes, but not its length field.
  EXPECT_EQ(crc, crc32(0, ihdr + 4, 17));
  const uint8_t* idat = ihdr + 25;
  ASSERT_EQ(std::string(idat + 4, idat + 8), "IDAT");
  const uint32_t length =
      (uint32_t{idat[0]} << 24) | (uint32_t{idat[1]} << 16) | (uint32_t{idat[2]} << 8) | idat[3];
  const std::vector<uint8_t> stream(idat + 8, idat + 8 + length);
  // Each row is a filter byte 0 and three RGB triples, 10 bytes. The last pixel becomes 8, 4, 8
  // because green has one bit more.
  const std::vector<uint8_t> rows = {0, 255, 255, 255, 0, 0, 0,   255, 0, 0,
                                     0, 0,   255, 0,   0, 0, 255, 8,   4, 8};
  EXPECT_EQ(Inflate(stream, rows.size()), rows);
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(Png, AnImageWithoutPixelsGivesNoFile) {
  EXPECT_TRUE(EncodePng(Image{}).empty());
}

}  // namespace
}  // namespace zolt::preview
