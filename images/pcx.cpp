#include "images/pcx.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "core/little_endian.h"
#include "core/memory.h"
#include "core/rgb565.h"
#include "core/strings.h"
#include "files/io_messages.h"
#include "files/load_file.h"
#include "images/pcx_format.h"

namespace zolt {

namespace {

using namespace pcx;

const std::string kNotPcxText = "Following file has not a valid pcx format : ";
const std::string kNotCompressedText = "Following pcx file is not compressed : ";
const std::string kNotTrueColourText = "Following file is not a 24 Bit 64 Kb color pcx : ";
const std::string kNoPictureSizeText = "Following pcx file has no valid picture size : ";
const std::string kTooShortText = "Following pcx file is too short for its picture size : ";

// A picture up to this many bytes is made whatever its data holds, and what the data does not
// reach stays black; a larger one whose data could not fill it is refused before its memory
// is taken, so that a few bytes of header cannot make the loader ask for gigabytes.
constexpr int64_t kLargestUncheckedImage = 64 * 1024;

struct PcxHeader {
  uint8_t manufacturer = 0;
  uint8_t encoding = 0;
  uint8_t planes = 0;
  uint16_t xmin = 0;
  uint16_t ymin = 0;
  uint16_t xmax = 0;
  uint16_t ymax = 0;
  uint16_t bytesPerLine = 0;
};

// How the picture data maps onto the image.
struct PcxLayout {
  int32_t width = 0;      // of the image: the picture's width rounded up to even
  int32_t height = 0;     // of the picture and the image
  int32_t lineBytes = 0;  // values in each plane line
  int32_t padding = -1;   // column of a padding value taken as 0 when single, or -1
};

// The compressed data as one continuous stream: a run that reaches past the end of a plane
// line goes on in the next one.
struct RunStream {
  const uint8_t* next = nullptr;
  const uint8_t* end = nullptr;
  int32_t runLeft = 0;
  uint8_t runValue = 0;
};

enum class Plane { kRed, kGreen, kBlue };

// Header bytes beyond the end of a file shorter than the header read as 0.
PcxHeader ReadHeader(const uint8_t* file, int32_t fileSize) {
  uint8_t bytes[kHeaderSize] = {};
  if (fileSize > 0)
    std::memcpy(bytes, file, static_cast<std::size_t>(std::min(fileSize, kHeaderSize)));
  PcxHeader header;
  header.manufacturer = bytes[kManufacturerOffset];
  header.encoding = bytes[kEncodingOffset];
  header.planes = bytes[kPlanesOffset];
  header.xmin = LoadLittleEndian16(bytes + kXminOffset);
  header.ymin = LoadLittleEndian16(bytes + kYminOffset);
  header.xmax = LoadLittleEndian16(bytes + kXmaxOffset);
  header.ymax = LoadLittleEndian16(bytes + kYmaxOffset);
  header.bytesPerLine = LoadLittleEndian16(bytes + kBytesPerLineOffset);
  return header;
}

// Each check is made and reported on its own; none of them stops the loading.
void LogHeaderFaults(const PcxHeader& header, const std::string& fileName) {
  if (header.manufacturer != kManufacturer) LogFileError(kNotPcxText, fileName);
  if (header.encoding != kRunLengthEncoding) LogFileError(kNotCompressedText, fileName);
  if (header.planes != kTrueColourPlanes) LogFileError(kNotTrueColourText, fileName);
}

// False when the picture has no columns or rows, or its image would not fit 32-bit sizes.
bool PlanLayout(const PcxHeader& header, PcxLayout& layout) {
  const int32_t width = header.xmax - header.xmin + 1;
  const int32_t height = header.ymax - header.ymin + 1;
  if (width <= 0 || height <= 0) return false;
  const bool odd = width % 2 != 0;
  layout.width = odd ? width + 1 : width;
  layout.height = height;
  const int64_t byteSize = int64_t{layout.width} * height * 2;
  if (byteSize > std::numeric_limits<int32_t>::max()) return false;
  // Plane lines are as wide as the image. Widely used writers store odd-width pictures with
  // plane lines of exactly the picture's width and say so in the header; those lines are
  // read as they are, and the padding column, which no plane then reaches, stays black.
  const bool unpaddedLines = odd && header.bytesPerLine == width;
  layout.lineBytes = unpaddedLines ? width : layout.width;
  layout.padding = odd && !unpaddedLines ? width : -1;
  return true;
}

template <Plane plane>
constexpr uint16_t ChannelBits(uint8_t value) {
  if constexpr (plane == Plane::kRed) return rgb565::Compose(value >> 3, 0, 0);
  if constexpr (plane == Plane::kGreen) return rgb565::Compose(0, value >> 2, 0);
  return rgb565::Compose(0, 0, value >> 3);
}

// The red plane replaces whole pixels; green and blue add into their own bit fields, which
// red left at 0, so a pixel ends exact whatever its memory held before.
template <Plane plane>
void PutChannel(uint16_t* pixels, int32_t count, uint16_t bits) {
  if constexpr (plane == Plane::kRed) {
    std::fill_n(pixels, count, bits);
  } else {
    for (int32_t i = 0; i < count; ++i) pixels[i] = static_cast<uint16_t>(pixels[i] + bits);
  }
}

// Decodes one plane line of layout.lineBytes values into line and returns how many values it
// decoded: fewer only when the data ended first. A run code with a count of 0 stores nothing.
template <Plane plane>
int32_t DecodePlaneLine(RunStream& stream, uint16_t* line, const PcxLayout& layout) {
  const int32_t lineBytes = layout.lineBytes;
  int32_t x = std::min(stream.runLeft, lineBytes);
  PutChannel<plane>(line, x, ChannelBits<plane>(stream.runValue));
  stream.runLeft -= x;
  const uint8_t* next = stream.next;
  const uint8_t* const end = stream.end;
  while (x < lineBytes && next != end) {
    const uint32_t code = *next;
    const uint32_t run = (code & kRunCodeBits) == kRunCodeBits ? 1 : 0;
    if (run > static_cast<uint32_t>(end - next - 1)) {
      next = end;  // a run code whose value is missing
      break;
    }
    // Plain arithmetic rather than branches on the kind of code: in a photograph single values
    // and runs alternate at random. A single value's byte is the code itself; a run's value is
    // the byte after it, and a single value at the padding position counts as 0.
    const int32_t count = static_cast<int32_t>(run * (code & kRunCountMask) + (1 - run));
    const uint32_t keep = (run | static_cast<uint32_t>(x != layout.padding)) * 0xFF;
    const uint8_t value = static_cast<uint8_t>(next[run] & keep);
    next += 1 + run;
    const int32_t stored = std::min(count, lineBytes - x);
    const uint16_t bits = ChannelBits<plane>(value);
    if (stored == 1) {  // the common case, as one store with no loop
      PutChannel<plane>(line + x, 1, bits);
    } else {
      PutChannel<plane>(line + x, stored, bits);
    }
    x += stored;
    stream.runLeft = count - stored;
    stream.runValue = value;
  }
  stream.next = next;
  return x;
}

// Decodes every line into the image's pixels. Values missing at the end of the data count as
// 0, so every pixel that the red plane did not reach is black.
void DecodePicture(RunStream& stream, const Image& image, const PcxLayout& layout) {
  const std::size_t width = static_cast<std::size_t>(image.width);
  uint16_t* const end = image.pixels + width * static_cast<std::size_t>(image.height);
  for (int32_t y = 0; y < layout.height; ++y) {
    uint16_t* line = image.pixels + width * static_cast<std::size_t>(y);
    if (layout.lineBytes < image.width) line[layout.lineBytes] = 0;
    const int32_t red = DecodePlaneLine<Plane::kRed>(stream, line, layout);
    if (red < layout.lineBytes) {
      std::fill(line + red, end, 0);
      return;
    }
    if (DecodePlaneLine<Plane::kGreen>(stream, line, layout) < layout.lineBytes ||
        DecodePlaneLine<Plane::kBlue>(stream, line, layout) < layout.lineBytes) {
      std::fill(line + width, end, 0);
      return;
    }
  }
}

// The most plane values that dataSize bytes of data can hold: every pair of bytes a run of
// the longest kind.
int64_t MostValuesHeld(int32_t dataSize) {
  return int64_t{dataSize} / 2 * kLongestRun + dataSize % 2;
}

// The plane values the picture's lines need: three plane lines per row.
int64_t ValuesDeclared(const PcxLayout& layout) {
  return int64_t{layout.lineBytes} * 3 * layout.height;
}

// True when the image is small enough to be made anyway, or its data could fill it.
bool DataCanFill(const PcxLayout& layout, int32_t dataSize) {
  const int64_t imageBytes = int64_t{layout.width} * layout.height * 2;
  return imageBytes <= kLargestUncheckedImage || ValuesDeclared(layout) <= MostValuesHeld(dataSize);
}

// The plane values the data holds, counted as the decoder takes them, up to `wanted`.
int64_t ValuesHeld(const uint8_t* data, int32_t dataSize, int64_t wanted) {
  int64_t values = 0;
  int32_t at = 0;
  while (values < wanted && at < dataSize) {
    const uint8_t code = data[at];
    if ((code & kRunCodeBits) != kRunCodeBits) {
      ++values;
      ++at;
    } else if (at + 1 < dataSize) {
      values += code & kRunCountMask;
      at += 2;
    } else {
      break;  // a run code whose value is missing
    }
  }
  return std::min(values, wanted);
}

// The state of an image refused before it got any memory.
void MakeEmptyImage(Image& image) {
  InitImageGeometry(image, 0, 0);
  image.pixels = nullptr;
  image.allocated = false;
}

}  // namespace

void LoadPcx(const std::string& fileName, const std::string& bigfileName, Image& image) {
  void* block = nullptr;
  const int32_t size =
      bigfileName.empty() ? LoadFile(fileName, block) : LoadSubFile(fileName, bigfileName, block);
  DecodePcx(static_cast<const uint8_t*>(block), block != nullptr ? size : 0, fileName, image);
  MemFree(block);
}

void DecodePcx(const uint8_t* file, int32_t fileSize, const std::string& fileName, Image& image) {
  if (file == nullptr || fileSize < 0) fileSize = 0;
  const PcxHeader header = ReadHeader(file, fileSize);
  LogHeaderFaults(header, fileName);
  image.name = CutText(fileName);
  PcxLayout layout;
  if (!PlanLayout(header, layout)) {
    LogFileError(kNoPictureSizeText, fileName);
    MakeEmptyImage(image);
    return;
  }
  const int32_t dataSize = std::max(0, fileSize - kHeaderSize);
  if (!DataCanFill(layout, dataSize)) {
    LogFileError(kTooShortText, fileName);
    MakeEmptyImage(image);
    return;
  }
  CreateImage(image, layout.width, layout.height, false);

  // The picture data is decoded from a working copy of its own, in one pass.
  void* work = nullptr;
  MemAlloc(work, dataSize);
  if (image.pixels != nullptr) {
    RunStream stream;
    if (work != nullptr && dataSize > 0) {
      std::memcpy(work, file + kHeaderSize, static_cast<std::size_t>(dataSize));
      stream.next = static_cast<const uint8_t*>(work);
      stream.end = stream.next + dataSize;
    }
    DecodePicture(stream, image, layout);
  }
  image.allocated = true;
  MemFree(work);
}

PcxMeasure MeasurePcx(const uint8_t* file, int32_t fileSize) {
  PcxMeasure measure;
  if (file == nullptr || fileSize < kHeaderSize) return measure;
  measure.hasHeader = true;
  const PcxHeader header = ReadHeader(file, fileSize);
  measure.manufacturer = header.manufacturer;
  measure.encoding = header.encoding;
  measure.bitsPerValue = file[kBitsPerPlaneValueOffset];
  measure.planes = header.planes;
  measure.width = header.xmax - header.xmin + 1;
  measure.height = header.ymax - header.ymin + 1;
  PcxLayout layout;
  if (!PlanLayout(header, layout)) return measure;
  measure.sizeUsable = true;
  measure.valuesDeclared = ValuesDeclared(layout);
  measure.valuesHeld =
      ValuesHeld(file + kHeaderSize, fileSize - kHeaderSize, measure.valuesDeclared);
  return measure;
}

}  // namespace zolt
