// Shared memory for pictures that the X server reads: System V segments that only the
// program's user can reach (mode 0600) and that are marked for removal as soon as the program
// holds them. On Linux the server can still attach a segment so marked while the program
// holds it, and the segment goes once both have let go of it, however either side ends: a
// server that dies before it attached, or a program killed at any moment, leaves nothing.
#pragma once

#include <cstddef>

namespace zolt::platform {

struct SharedSegment {
  int id = -1;
  void* address = nullptr;
};

// A new segment of `bytes` bytes, attached here and already marked for removal; false (and
// nothing left behind) when none can be had.
bool CreateSharedSegment(std::size_t bytes, SharedSegment& segment);
// Lets go of the segment here (it goes once the server has let go of it too).
void ReleaseSharedSegment(SharedSegment& segment);

}  // namespace zolt::platform
