/*
 * Turns numbers and raw character arrays into strings; the functions share no state, and those
 * with a result parameter replace its old contents.
 */
#include "core/strings.h"

#include <cstdio>
#include <vector>

namespace zolt {

std::string CutText(std::string_view text) {
  return std::string(text.substr(0, kMaxTextLength));
}

void DecimalString(int32_t value, std::string& result) {
  result = std::to_string(value);
}

void HexString(uint32_t value, std::string& result) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "$%08X", static_cast<unsigned>(value));
  result = digits;
}

void BinaryString(uint16_t value, std::string& result) {
  result.clear();
  for (int bit = 15; bit >= 0; --bit) {
    const bool set = (value >> bit) & 1;
    // Zeros above bit 7 are skipped until a first 1: 5 gives 00000101, 256 gives 100000000.
    if (set || !result.empty() || bit < 8) result += set ? '1' : '0';
  }
}

void RealString(float value, uint8_t width, uint8_t decimals, std::string& result) {
  const double exact = value;
  // With no buffer this call only measures; the second one writes, into one byte more for the
  // closing zero.
  const int length = std::snprintf(nullptr, 0, "%*.*f", width, decimals, exact);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), "%*.*f", width, decimals, exact);
  result = CutText(std::string_view(text.data(), static_cast<std::size_t>(length)));
}

void CharArrayToString(const void* chars, std::string& result, uint16_t& count) {
  const char* text = static_cast<const char*>(chars);
  result.clear();
  // Never look past the 255th character: the array may be no longer than that.
  for (std::size_t i = 0; i < kMaxTextLength; ++i) {
    if (text[i] == '\0') {
      count = static_cast<uint16_t>(i + 1);
      return;
    }
    result += text[i];
  }
  // The count alone doesn't tell the cases apart: 254 characters and their zero also give 255.
  count = kMaxTextLength;
}

}  // namespace zolt
