// The name of a processor path in the tests' output, where Google Test would print its byte.
#pragma once

#include <ostream>

#include "platform/processor.h"

namespace zolt::platform {

inline void PrintTo(CpuPath path, std::ostream* os) {
  *os << CpuPathName(path);
}

}  // namespace zolt::platform
