#include "app/terminal_keys.h"

#include "app/drizel.h"

namespace drizel {

namespace {

constexpr char kEscapeByte = '\x1b';

// The end of the escape sequence that starts at `at`, or `at` + 1 for Escape alone; npos when
// the bytes end before the sequence does.
std::size_t SequenceEnd(const std::string& bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return std::string::npos;
  const char kind = bytes[at + 1];
  // A control sequence: parameters and intermediates up to a final byte from '@' to '~'.
  if (kind == '[') {
    for (std::size_t i = at + 2; i < bytes.size(); ++i) {
      if (bytes[i] >= '@' && bytes[i] <= '~') return i + 1;
    }
    return std::string::npos;
  }
  // A single shift (keypad and function keys): one byte more.
  if (kind == 'O') return at + 3 <= bytes.size() ? at + 3 : std::string::npos;
  // Escape again is Escape alone; any other byte is the same key with Alt, which means nothing
  // here.
  return kind == kEscapeByte ? at + 1 : at + 2;
}

int KeyOf(char byte) {
  switch (byte) {
    case 'q':
    case 'Q':
      return kKeyQ;
    case 'w':
    case 'W':
      return kKeyW;
    case 'e':
    case 'E':
      return kKeyE;
    default:
      return 0;
  }
}

}  // namespace

std::vector<int> TerminalKeys::Take(const std::string& typed) {
  std::vector<int> keys;
  // A held escape with nothing after it in a whole frame was the Escape key.
  if (typed.empty() && pending_ == std::string(1, kEscapeByte)) {
    pending_.clear();
    keys.push_back(kKeyEscape);
    return keys;
  }
  const std::string bytes = pending_ + typed;
  pending_.clear();
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != kEscapeByte) {
      if (const int key = KeyOf(bytes[at]); key != 0) keys.push_back(key);
      ++at;
      continue;
    }
    const std::size_t end = SequenceEnd(bytes, at);
    if (end == std::string::npos) {
      pending_ = bytes.substr(at);
      break;
    }
    if (end == at + 1) keys.push_back(kKeyEscape);
    at = end;
  }
  return keys;
}

}  // namespace drizel
