// drizel::ReadInteger on arbitrary text, compared with a reading built on std::from_chars,
// and, for a value taken from the input, the round trip through every base and sign.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "fuzz_support.h"

namespace zolt::fuzz {

// Blanks and tabs, a sign, "$", "%" or "&" for the base, then nothing but digits of the base
// making a value that fits 32 bits; anything else reads as 0.
static int32_t ExpectedInteger(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && (text[0] == '$' || text[0] == '%' || text[0] == '&')) {
    base = text[0] == '$' ? 16 : text[0] == '%' ? 2 : 8;
    text.remove_prefix(1);
  }
  // from_chars takes no sign of its own here, so a second sign is no digit.
  if (text.empty() || text[0] == '-' || text[0] == '+') return 0;
  uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  if (magnitude > static_cast<uint64_t>(limit)) return 0;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                       : static_cast<int64_t>(magnitude));
}

// The digits of magnitude in the base, most significant first.
static std::string Digits(uint64_t magnitude, int base) {
  char buffer[72];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
  (void)error;
  return std::string(buffer, end);
}

static void CheckRoundTrip(int64_t value, std::string_view blanks) {
  const bool negative = value < 0;
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
  const bool fits =
      value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
  const int32_t expected = fits ? static_cast<int32_t>(value) : 0;
  for (const auto& [prefix, base] : {std::pair{"", 10}, {"$", 16}, {"%", 2}, {"&", 8}}) {
    for (const char* sign : {negative ? "-" : "", negative ? "-" : "+"}) {
      const std::string text = std::string(blanks) + sign + prefix + Digits(magnitude, base);
      const int32_t read = drizel::ReadInteger(text);
      Check(read == expected, "ReadInteger(\"" + text + "\") gave " + std::to_string(read));
      Check(drizel::ReadInteger(text + "x") == 0, "a trailing letter was accepted: " + text);
    }
  }
}

static void FuzzReadInteger(std::string_view input) {
  const std::string text(input);
  const int32_t read = drizel::ReadInteger(text);
  const int32_t expected = ExpectedInteger(text);
  Check(read == expected,
        "ReadInteger gave " + std::to_string(read) + ", expected " + std::to_string(expected));
  if (input.size() >= 5) {
    // A value near the edges of the 32-bit range half of the time.
    int64_t value = static_cast<int32_t>(LoadUint32(input, 0));
    if (input[4] & 1) value += (input[4] & 2) ? int64_t{1} << 31 : -(int64_t{1} << 31);
    CheckRoundTrip(value, (input[4] & 4) ? " \t " : "");
  }
}

}  // namespace zolt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zolt::fuzz::FuzzReadInteger(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
