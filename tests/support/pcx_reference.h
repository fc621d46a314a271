// A plain second decoder of PCX pictures, value by value, written from what the loader
// promises rather than from how it works, for the unit tests and the fuzz targets to
// compare the loader with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_entry.h"

namespace zolt::test {

// What the loader must make of a file.
struct ReferencePicture {
  std::vector<LogEntry> log;  // the loader's own entries, in order
  int32_t width = 0;          // of the image; 0 with height 0 when the header has no valid size
  int32_t height = 0;
  int32_t lineBytes = 0;         // values in each plane line
  int32_t padding = -1;          // column of a padding value taken as 0 when single, or -1
  std::vector<uint16_t> pixels;  // width * height of them, once decoded
};

// Reads the header as the loader documents it: faults logged and ignored, the image as wide
// as the picture rounded up to even, plane lines as wide as the image (or exactly the odd
// width when the header's line field says so). No pixels yet.
ReferencePicture ReadPcxHeaderReference(std::string_view file, const std::string& fileName);
// Decodes the pixels of a picture with a valid size: runs going on across plane lines,
// single values at the padding column taken as 0, everything after the end of the data black.
void DecodePcxPixelsReference(std::string_view file, ReferencePicture& picture);
// Both of the above.
ReferencePicture DecodePcxReference(std::string_view file, const std::string& fileName);

}  // namespace zolt::test
