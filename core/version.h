// The library's version, as programs built on it report it.
#pragma once

namespace zolt {

constexpr char kLibraryVersion[] = "2.0";

}  // namespace zolt
