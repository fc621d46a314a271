// One entry of the library's log, as the tests and the fuzz targets compare them.
#pragma once

#include <string>

namespace zolt::test {

struct LogEntry {
  std::string title;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

}  // namespace zolt::test
