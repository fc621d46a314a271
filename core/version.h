// The library's version, as programs built on it report it.
#pragma once

namespace zolt {

// The version line's number, "2.0".
constexpr char kLibraryVersion[] = "2.0";

}  // namespace zolt
