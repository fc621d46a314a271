// Text helpers shared by every module: the 255-character cut and the string services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zolt {

// Longest name, title or message the library keeps; longer texts are cut to this.
constexpr std::size_t kMaxTextLength = 255;

// Returns the first 255 characters of text (all of it when shorter).
std::string CutText(std::string_view text);

// The decimal digits of value, "-" before a negative one, no padding.
void DecimalString(int32_t value, std::string& result);
// "$" and exactly eight upper-case hexadecimal digits.
void HexString(uint32_t value, std::string& result);
// Binary digits, most significant first, zero-padded to at least eight.
void BinaryString(uint16_t value, std::string& result);
// Fixed-point with `decimals` decimals, right-aligned in a field of `width` (wider if needed).
void RealString(float value, uint8_t width, uint8_t decimals, std::string& result);
// The characters up to the first zero, at most 255; count receives how many were examined,
// the zero included, or 255 when no zero was met within 255 characters.
void CharArrayToString(const void* chars, std::string& result, uint16_t& count);

}  // namespace zolt
