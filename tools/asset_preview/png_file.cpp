#include "tools/asset_preview/png_file.h"

#include <array>

#include "core/rgb565.h"
#include "tools/asset_preview/deflate.h"

namespace zolt::preview {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

static std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc32(const uint8_t* data, std::size_t size) {
  static const std::array<uint32_t, 256> table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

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
  AppendBigEndian32(png, Crc32(png.data() + typeAt, png.size() - typeAt));
}

// Each row as filter byte 0 followed by red, green and blue of every pixel.
static std::vector<uint8_t> RawRows(const Image& image) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * image.width));
  for (int32_t y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const uint16_t* row = image.pixels + static_cast<std::size_t>(y) * image.width;
    for (int32_t x = 0; x < image.width; ++x) {
      raw.push_back(rgb565::Widen5(rgb565::Red(row[x])));
      raw.push_back(rgb565::Widen6(rgb565::Green(row[x])));
      raw.push_back(rgb565::Widen5(rgb565::Blue(row[x])));
    }
  }
  return raw;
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
  AppendChunk(png, "IDAT", ZlibCompress(RawRows(image)));
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace zolt::preview
