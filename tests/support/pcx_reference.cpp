/*
 * Decodes a PCX file into 16-bit pixels in two steps that share a ReferencePicture. The header
 * step logs faults and sets the sizes only once they pass its checks; the pixel step then draws
 * plane values one at a time from a ValueStream. A width of 0 tells DecodePcxReference to skip the
 * pixels.
 */
#include "pcx_reference.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "images/pcx_format.h"

namespace zolt::test {

namespace {

// Header bytes beyond a short file read as 0.
struct HeaderReader {
  std::string_view file;
  uint8_t Byte(std::size_t offset) const {
    return offset < file.size() ? static_cast<uint8_t>(file[offset]) : 0;
  }
  uint16_t Word(std::size_t offset) const {
    return static_cast<uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
  }
};

// The picture data as a sequence of plane values.
class ValueStream {
 public:
  explicit ValueStream(std::string_view data) : data_(data) {}

  // The next value for column x, or false once the data has ended.
  bool Next(int32_t x, int32_t padding, uint8_t& value) {
    // A loop rather than a single test, because a run code may carry a count of 0, which yields no
    // value and must be passed over.
    while (runLeft_ == 0) {
      if (next_ >= data_.size()) return false;
      const auto code = static_cast<uint8_t>(data_[next_]);
      if (code >= pcx::kRunCodeBits) {
        if (next_ + 1 >= data_.size()) return false;  // the run's value is missing
        runLeft_ = code & pcx::kRunCountMask;
        runValue_ = static_cast<uint8_t>(data_[next_ + 1]);
        next_ += 2;
      } else {
        runLeft_ = 1;
        // Only a single value is blanked at the padding column; a run that reaches it keeps its
        // value. x counts only when a new code is read.
        runValue_ = x == padding ? 0 : code;
        next_ += 1;
      }
    }
    --runLeft_;
    value = runValue_;
    return true;
  }

 private:
  std::string_view data_;
  std::size_t next_ = 0;
  int32_t runLeft_ = 0;
  uint8_t runValue_ = 0;
};

}  // namespace

void DecodePcxPixelsReference(std::string_view file, ReferencePicture& picture) {
  // Zeroing first makes whatever the data does not reach black, including the last column when
  // lineBytes is one less than width.
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  ValueStream stream(file.size() > pcx::kHeaderSize ? file.substr(pcx::kHeaderSize) : "");
  for (int32_t y = 0; y < picture.height; ++y) {
    uint16_t* line = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    for (int plane = 0; plane < 3; ++plane) {
      for (int32_t x = 0; x < picture.lineBytes; ++x) {
        uint8_t v = 0;
        if (!stream.Next(x, picture.padding, v)) return;  // the rest stays black
        // Packs 5, 6 and 5 bits. Plane values 0xFF, 0x80 and 0x08 give 0xF800, 0x0400 and 0x0001,
        // together 0xFC01. Plane 0 assigns and the later planes add their bits, so the order
        // matters.
        if (plane == 0) line[x] = static_cast<uint16_t>((v >> 3) << 11);
        if (plane == 1) line[x] = static_cast<uint16_t>(line[x] | ((v >> 2) << 5));
        if (plane == 2) line[x] = static_cast<uint16_t>(line[x] | (v >> 3));
      }
    }
  }
}

ReferencePicture ReadPcxHeaderReference(std::string_view file, const std::string& fileName) {
  ReferencePicture picture;
  const HeaderReader header{file};
  const auto fault = [&](const char* message) {
    picture.log.push_back({"FILE ERROR", message + fileName});
  };
  if (header.Byte(pcx::kManufacturerOffset) != pcx::kManufacturer) {
    fault("Following file has not a valid pcx format : ");
  }
  if (header.Byte(pcx::kEncodingOffset) != pcx::kRunLengthEncoding) {
    fault("Following pcx file is not compressed : ");
  }
  if (header.Byte(pcx::kPlanesOffset) != pcx::kTrueColourPlanes) {
    fault("Following file is not a 24 Bit 64 Kb color pcx : ");
  }

  // Both corners belong to the picture: 0 to 638 is 639 wide, which is odd and gives an image 640
  // wide.
  const int32_t width = header.Word(pcx::kXmaxOffset) - header.Word(pcx::kXminOffset) + 1;
  const int32_t height = header.Word(pcx::kYmaxOffset) - header.Word(pcx::kYminOffset) + 1;
  const bool odd = width % 2 != 0;
  const int32_t imageWidth = odd ? width + 1 : width;
  // Computed in 64 bits, since two sides of 65536 at 2 bytes a pixel exceed 32 bits.
  const int64_t byteSize = int64_t{imageWidth} * height * 2;
  if (width <= 0 || height <= 0 || byteSize > std::numeric_limits<int32_t>::max()) {
    fault("Following pcx file has no valid picture size : ");
    return picture;
  }
  const bool unpaddedLines = odd && header.Word(pcx::kBytesPerLineOffset) == width;
  const int32_t lineBytes = unpaddedLines ? width : imageWidth;
  // Beyond 64 KB, a picture that its data could not fill with runs of 63 alone is refused.
  const int64_t dataBytes = std::max<int64_t>(0, int64_t(file.size()) - pcx::kHeaderSize);
  // Two bytes give at most 63 values and a leftover byte at most one: 5 bytes give 2 * 63 + 1 =
  // 127.
  const int64_t mostValues = dataBytes / 2 * 63 + dataBytes % 2;
  // A 640 by 480 picture takes 614400 bytes and needs 921600 values, so at least 29258 bytes of
  // data. Smaller pictures pass however short their data is.
  if (byteSize > 64 * 1024 && int64_t{lineBytes} * 3 * height > mostValues) {
    fault("Following pcx file is too short for its picture size : ");
    return picture;
  }
  picture.width = imageWidth;
  picture.height = height;
  picture.lineBytes = lineBytes;
  // Columns start at 0, so -1 matches none and no value is blanked.
  picture.padding = odd && !unpaddedLines ? width : -1;
  return picture;
}

ReferencePicture DecodePcxReference(std::string_view file, const std::string& fileName) {
  ReferencePicture picture = ReadPcxHeaderReference(file, fileName);
  if (picture.width > 0) DecodePcxPixelsReference(file, picture);
  return picture;
}

}  // namespace zolt::test
