// Fields of files, which store their numbers with the lowest byte first.
#pragma once

#include <cstdint>

namespace zolt {

constexpr uint16_t LoadLittleEndian16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

constexpr uint32_t LoadLittleEndian32(const uint8_t* bytes) {
  return uint32_t{LoadLittleEndian16(bytes)} | (uint32_t{LoadLittleEndian16(bytes + 2)} << 16);
}

}  // namespace zolt
