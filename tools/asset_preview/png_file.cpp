#include "tools/asset_preview/png_file.h"

#include <zlib.h>

#include "core/rgb565.h"

namespace zolt::preview {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

static void AppendBigEndian32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
static void AppendChunk(std::vector<uint8_t>& png, const char (&type)[5],
                        const std::vector<uint8_t>& data) {
  AppendBigEndian32(png, static_cast<uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  AppendBigEndian32(png, static_cast<uint32_t>(crc32(0, png.data() + typeAt,
                                                     static_cast<uInt>(png.size() - typeAt))));
}

// Each row as filter byte 0 followed by red, green and blue of every pixel.
static std::vector<uint8_t> RawRows(const Image& image) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * image.width));
  for (int32_t y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const uint16_t* row = PixelAddress(image, 0, y);
    for (int32_t x = 0; x < image.width; ++x) {
      raw.push_back(rgb565::Widen5(rgb565::Red(row[x])));
      raw.push_back(rgb565::Widen6(rgb565::Green(row[x])));
      raw.push_back(rgb565::Widen5(rgb565::Blue(row[x])));
    }
  }
  return raw;
}

// The rows as a zlib stream, compressed as well as zlib can.
static std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> stream(size);
  if (compress2(stream.data(), &size, data.data(), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  stream.resize(size);
  return stream;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return {};
  std::vector<uint8_t> png(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  AppendBigEndian32(header, static_cast<uint32_t>(image.width));
  AppendBigEndian32(header, static_cast<uint32_t>(image.height));
  // 8 bits per channel, colour type 2 (RGB), deflate, no filter method choice, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  const std::vector<uint8_t> stream = Compress(RawRows(image));
  if (stream.empty()) return {};
  AppendChunk(png, "IDAT", stream);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace zolt::preview
