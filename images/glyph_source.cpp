#include "images/glyph_source.h"

#include <charconv>
#include <set>
#include <sstream>
#include <string_view>

namespace zolt {

static std::string Where(const std::string& sourceName, int32_t lineNumber) {
  return sourceName + ":" + std::to_string(lineNumber) + ": ";
}

// A line holding only spaces or tabs is not skipped; it reaches the header check and is a fault.
static bool IsSkippable(const std::string& line) {
  return line.empty() || line[0] == ';';
}

// The byte-order mark that some editors put at the start of a UTF-8 text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

static bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The number after "@" and blanks or tabs; false when there is none, it does not end at a
// blank, a tab or the line's end, or it is a zero with a minus sign (no glyph is numbered so,
// and taking it as glyph 0 would hide a typing slip).
static bool ReadHeaderNumber(const std::string& line, int32_t& number) {
  const char* first = line.data() + 1;
  const char* last = line.data() + line.size();
  while (first < last && IsBlank(*first)) ++first;
  const auto [end, fault] = std::from_chars(first, last, number);
  const bool negativeZero = number == 0 && first < last && *first == '-';
  return fault == std::errc() && end != first && (end == last || IsBlank(*end)) && !negativeZero;
}

// One UTF-8 character from `text` at `at`, moving `at` past it; false for a malformed one.
static bool ReadUtf8(const std::string& text, std::size_t& at, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t size = lead < 0x80    ? 1
                           : lead >= 0xF0 ? 4
                           : lead >= 0xE0 ? 3
                           : lead >= 0xC2 ? 2
                                          : 0;
  if (size == 0 || (size == 4 && lead > 0xF4) || at + size > text.size()) return false;
  char32_t value = size == 1 ? lead : lead & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are no characters.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[size] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return false;
  }
  at += size;
  character = value;
  return true;
}

// The character of a header whose note begins with one character in brackets, else 0.
static char32_t ReadHeaderCharacter(const std::string& line) {
  std::size_t at = 1;
  while (at < line.size() && IsBlank(line[at])) ++at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at >= line.size() || line[at] != '[') return 0;
  ++at;
  char32_t character = 0;
  if (at >= line.size() || !ReadUtf8(line, at, character)) return 0;
  if (at >= line.size() || line[at] != ']') return 0;
  return character;
}

static bool ReadRow(const std::string& line, int32_t width, std::vector<bool>& ink) {
  if (static_cast<int32_t>(line.size()) != width) return false;
  for (char c : line) {
    if (c != '#' && c != '.') return false;
    // Appending row after row, top to bottom, is what puts pixel (x, y) at ink[y * width + x].
    ink.push_back(c == '#');
  }
  return true;
}

bool ParseGlyphSource(const std::string& text, const std::string& sourceName,
                      const GlyphShape& shape, std::vector<GlyphBitmap>& glyphs,
                      std::string& error) {
  const std::string_view body = std::string_view(text).substr(
      text.rfind(kUtf8ByteOrderMark, 0) == 0 ? kUtf8ByteOrderMark.size() : 0);
  std::istringstream lines{std::string(body)};
  std::string line;
  int32_t lineNumber = 0;
  std::set<int32_t> seen;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsSkippable(line)) continue;
    GlyphBitmap glyph;
    if (line[0] != '@' || !ReadHeaderNumber(line, glyph.number)) {
      error = Where(sourceName, lineNumber) + "expected a glyph header \"@ NUMBER\"";
      return false;
    }
    if (glyph.number < shape.firstNumber || glyph.number > shape.lastNumber) {
      error = Where(sourceName, lineNumber) + "glyph number " + std::to_string(glyph.number) +
              " is outside " + std::to_string(shape.firstNumber) + ".." +
              std::to_string(shape.lastNumber);
      return false;
    }
    if (!seen.insert(glyph.number).second) {
      error = Where(sourceName, lineNumber) + "glyph " + std::to_string(glyph.number) +
              " is given twice";
      return false;
    }
    glyph.character = ReadHeaderCharacter(line);
    glyph.width = shape.width;
    glyph.height = shape.height;
    for (int32_t row = 0; row < shape.height; ++row) {
      if (!std::getline(lines, line)) {
        error = Where(sourceName, lineNumber) + "glyph " + std::to_string(glyph.number) +
                " ends after " + std::to_string(row) + " of " + std::to_string(shape.height) +
                " rows";
        return false;
      }
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!ReadRow(line, shape.width, glyph.ink)) {
        error = Where(sourceName, lineNumber) + "a row must be " + std::to_string(shape.width) +
                " characters of '#' and '.'";
        return false;
      }
    }
    glyphs.push_back(std::move(glyph));
  }
  return true;
}

// The pointer refers into the vector, so adding glyphs afterwards can invalidate it.
const GlyphBitmap* FindGlyph(const std::vector<GlyphBitmap>& glyphs, int32_t number) {
  for (const GlyphBitmap& glyph : glyphs) {
    if (glyph.number == number) return &glyph;
  }
  return nullptr;
}

bool HasEveryGlyph(const std::vector<GlyphBitmap>& glyphs, int32_t first, int32_t last,
                   const std::string& sourceName, std::string& error) {
  for (int32_t number = first; number <= last; ++number) {
    if (FindGlyph(glyphs, number) == nullptr) {
      error = sourceName + ": glyph " + std::to_string(number) + " is missing";
      return false;
    }
  }
  return true;
}

}  // namespace zolt
