// Stored names as text a terminal can show and a command line can give back.
#pragma once

#include <string>
#include <string_view>

namespace zolt::bgf {

// The name with every byte below 32, DEL and the backslash written as an escape: \t for a
// tab, \\ for the backslash, \xHH (two lower-case hex digits) for the others. Such a name
// cannot move the terminal's cursor or break a "name TAB length" line.
std::string EscapeName(std::string_view name);
// The bytes that EscapeName's text stands for: \\, \t and \xHH decoded; a backslash that
// starts none of these stays as it is, so plain names read as themselves.
std::string UnescapeName(std::string_view text);

}  // namespace zolt::bgf
