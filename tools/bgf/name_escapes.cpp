/*
 * Turns stored names into printable text and back in one pass each, without shared state, so that
 * unescaping an escaped name gives the same bytes again.
 */
#include "tools/bgf/name_escapes.h"

namespace zolt::bgf {

constexpr char kHexDigits[] = "0123456789abcdef";

// Value of one hex digit, or -1 when the character is none.
static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string EscapeName(std::string_view name) {
  std::string text;
  for (const char c : name) {
    // The unsigned copy keeps bytes from 0x80 up out of the control range where char is signed, so
    // UTF-8 names pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

std::string UnescapeName(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    // Taking both characters at once keeps \\x41 as the text \x41 instead of decoding it to A.
    if (rest.size() >= 2 && rest[0] == '\\' && (rest[1] == '\\' || rest[1] == 't')) {
      name += rest[1] == 't' ? '\t' : '\\';
      ++i;
    } else if (rest.size() >= 4 && rest.substr(0, 2) == "\\x" && HexValue(rest[2]) >= 0 &&
               HexValue(rest[3]) >= 0) {
      name += static_cast<char>(HexValue(rest[2]) * 16 + HexValue(rest[3]));
      i += 3;
    } else {
      name += text[i];
    }
  }
  return name;
}

}  // namespace zolt::bgf
