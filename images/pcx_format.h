// The layout of the PCX pictures the library reads and writes: a 128-byte header of
// little-endian fields, then the picture's lines, each as three plane lines (red, green,
// blue) of 8-bit values, run-length coded.
#pragma once

#include <cstdint>

namespace zolt::pcx {

constexpr int32_t kHeaderSize = 128;

// Offsets of the header fields. The edges are inclusive: a picture is xmax - xmin + 1
// values wide.
constexpr int32_t kManufacturerOffset = 0;
constexpr int32_t kVersionOffset = 1;
constexpr int32_t kEncodingOffset = 2;
constexpr int32_t kBitsPerPlaneValueOffset = 3;
constexpr int32_t kXminOffset = 4;
constexpr int32_t kYminOffset = 6;
constexpr int32_t kXmaxOffset = 8;
constexpr int32_t kYmaxOffset = 10;
constexpr int32_t kHorizontalDpiOffset = 12;
constexpr int32_t kVerticalDpiOffset = 14;
constexpr int32_t kPlanesOffset = 65;
constexpr int32_t kBytesPerLineOffset = 66;
constexpr int32_t kPaletteInfoOffset = 68;

// The header values of a true-colour picture.
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr uint8_t kBitsPerPlaneValue = 8;
constexpr uint8_t kTrueColourPlanes = 3;
constexpr uint16_t kDotsPerInch = 72;
constexpr uint16_t kColourPalette = 1;

// A byte with both top bits set is a run code whose low six bits count the repeats of the
// byte after it; any other byte is a single value, so a single value must stay below the
// run codes and a run holds at most 63 values.
constexpr uint8_t kRunCodeBits = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;
constexpr int32_t kLongestRun = kRunCountMask;

}  // namespace zolt::pcx
