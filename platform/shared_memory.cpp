#include "platform/shared_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace zolt::platform {

bool CreateSharedSegment(std::size_t bytes, SharedSegment& segment) {
  segment = SharedSegment{};
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  // Marked before anything else can fail: from here it lives only as long as it is attached.
  shmctl(id, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return false;
  segment.id = id;
  segment.address = address;
  return true;
}

void ReleaseSharedSegment(SharedSegment& segment) {
  if (segment.address != nullptr) shmdt(segment.address);
  segment = SharedSegment{};
}

}  // namespace zolt::platform
