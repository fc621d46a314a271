// The keys typed in a terminal, from the bytes it sends: Q, W and E in either case, and
// Escape told apart from the escape sequences that other keys send (arrows, function keys),
// which begin with the same byte.
#pragma once

#include <string>
#include <vector>

namespace drizel {

class TerminalKeys {
 public:
  // The key codes of the loop (kKeyQ, kKeyW, kKeyE, kKeyEscape) among the bytes typed since
  // the last call, in their order. An escape byte that ends the bytes is held: a sequence may
  // go on in the next ones, and with none it was Escape itself.
  std::vector<int> Take(const std::string& typed);

 private:
  std::string pending_;
};

}  // namespace drizel
