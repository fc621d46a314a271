/*
 * Decodes a PCX file one plane value at a time and compares a loaded image with the outcome.
 * ExpectPicture reads the header, settles the size and line layout, and hands the data to
 * DecodeReference, which pulls values from a ValueStream; the stream keeps its run between calls,
 * so values must be asked for in file order. The caller takes the expectation and the memory count
 * before the load, and CheckPictureAndFree afterwards compares and releases the image.
 */
#include "pcx_reference.h"

#include <algorithm>
#include <limits>

#include "core/memory.h"

namespace zolt::fuzz {

constexpr std::size_t kHeaderSize = 128;

namespace {

// Header bytes beyond a short file read as 0.
struct HeaderReader {
  std::string_view file;
  uint8_t Byte(std::size_t offset) const {
    return offset < file.size() ? static_cast<uint8_t>(file[offset]) : 0;
  }
  // Little-endian; a word cut by the end of the file keeps its low byte and gets 0 as its high
  // one.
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
    // A loop rather than a single test, because a run with count 0 yields no value and the next
    // code must be read at once.
    while (runLeft_ == 0) {
      if (next_ >= data_.size()) return false;
      const auto code = static_cast<uint8_t>(data_[next_]);
      if (code >= 0xC0) {
        if (next_ + 1 >= data_.size()) return false;  // the run's value is missing
        // The low six bits are the count, so 0xC2 0xFF is two values of 0xFF and the longest run
        // is 63.
        runLeft_ = code & 0x3F;
        runValue_ = static_cast<uint8_t>(data_[next_ + 1]);
        next_ += 2;
      } else {
        runLeft_ = 1;
        // Only a single value read at the padding column becomes 0; a run that covers that column
        // keeps its value.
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

void DecodeReference(std::string_view data, int32_t lineBytes, int32_t padding,
                     ExpectedPicture& picture) {
  // Starts black, so returning early when the data ends leaves the missing part at 0.
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  ValueStream stream(data);
  for (int32_t y = 0; y < picture.height; ++y) {
    uint16_t* line = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    for (int plane = 0; plane < 3; ++plane) {
      for (int32_t x = 0; x < lineBytes; ++x) {
        uint8_t v = 0;
        if (!stream.Next(x, padding, v)) return;  // the rest stays black
        // The planes build a 5-6-5 pixel in the order red, green, blue. Red assigns and the other
        // two add their bits, so 0xFF, 0x80, 0x08 gives 0xF800, then 0xFC00, then 0xFC01.
        if (plane == 0) line[x] = static_cast<uint16_t>((v >> 3) << 11);
        if (plane == 1) line[x] = static_cast<uint16_t>(line[x] | ((v >> 2) << 5));
        if (plane == 2) line[x] = static_cast<uint16_t>(line[x] | (v >> 3));
      }
    }
  }
}

}  // namespace

ExpectedPicture ExpectPicture(std::string_view file, const std::string& fileName) {
  ExpectedPicture picture;
  const HeaderReader header{file};
  const auto fault = [&](const char* message) {
    picture.log.push_back({"FILE ERROR", message + fileName});
  };
  // These three faults are logged and decoding goes on, so one file can collect all of them, in
  // this order.
  if (header.Byte(0) != 10) fault("Following file has not a valid pcx format : ");
  if (header.Byte(2) != 1) fault("Following pcx file is not compressed : ");
  if (header.Byte(65) != 3) fault("Following file is not a 24 Bit 64 Kb color pcx : ");

  // Both edges are inclusive: columns 10 to 11 are two wide. An empty file reads as all zeros and
  // so becomes 1 x 1, widened to 2 x 1.
  const int32_t width = header.Word(8) - header.Word(4) + 1;
  const int32_t height = header.Word(10) - header.Word(6) + 1;
  const bool odd = width % 2 != 0;
  const int32_t imageWidth = odd ? width + 1 : width;
  // Computed in 64 bits, since 65536 x 65536 pixels take 2^33 bytes.
  const int64_t byteSize = int64_t{imageWidth} * height * 2;
  if (width <= 0 || height <= 0 || byteSize > std::numeric_limits<int32_t>::max()) {
    fault("Following pcx file has no valid picture size : ");
    return picture;
  }
  picture.width = imageWidth;
  picture.height = height;
  picture.allocated = true;
  // The size stays set although no pixels are expected: the image still counts as allocated.
  if (byteSize > static_cast<int64_t>(kLargestBlock)) {
    picture.log.push_back(MemoryErrorEntry());
    return picture;
  }
  picture.hasPixels = true;
  const bool unpaddedLines = odd && header.Word(66) == width;
  const int32_t lineBytes = unpaddedLines ? width : imageWidth;
  // -1 matches no column, which switches the padding rule off for even widths and for unpadded odd
  // lines. A padded line of width 3 has its padding at column 3.
  const int32_t padding = odd && !unpaddedLines ? width : -1;
  const std::string_view data = file.size() > kHeaderSize ? file.substr(kHeaderSize) : "";
  DecodeReference(data, lineBytes, padding, picture);
  return picture;
}

void CheckPictureAndFree(Image& image, const ExpectedPicture& expected, const std::string& fileName,
                         int32_t memoryBefore, const char* context) {
  const std::string where = std::string(context) + ": ";
  CheckImage(image, context);
  Check(image.width == expected.width && image.height == expected.height,
        where + "size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ", expected " + std::to_string(expected.width) + " x " +
            std::to_string(expected.height));
  Check(image.allocated == expected.allocated, where + "allocated flag");
  Check((image.pixels != nullptr) == expected.hasPixels, where + "pixels present or not");
  Check(image.name == fileName, where + "name");
  Check(allocatedMemory - memoryBefore == BlockSize(image.pixels),
        where + "counted memory other than the picture's block");
  if (expected.hasPixels) {
    const std::vector<uint16_t> pixels = PixelsOf(image);
    const auto difference =
        std::mismatch(pixels.begin(), pixels.end(), expected.pixels.begin(), expected.pixels.end());
    if (difference.first != pixels.end() || difference.second != expected.pixels.end()) {
      const auto index = difference.first - pixels.begin();
      // expected.width is above 0 whenever pixels are expected, so the division holds.
      Fail(where + "pixel " + std::to_string(index % expected.width) + ", " +
           std::to_string(index / expected.width) + " differs from the reference decoder");
    }
  }
  FreeImage(image);
  Check(allocatedMemory == memoryBefore, where + "counted memory left after FreeImage");
  Check(image.pixels == nullptr && !image.allocated, where + "FreeImage left the pixels");
}

}  // namespace zolt::fuzz
