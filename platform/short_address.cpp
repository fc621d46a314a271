#include "platform/short_address.h"

#include <vector>

namespace zolt::platform {

// Entry n - 1 is the block whose short address is n.
static std::vector<void*> blocks;

uint32_t ShortAddressOf(void* block) {
  if (block == nullptr) return 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i] == block) return static_cast<uint32_t>(i + 1);
  }
  blocks.push_back(block);
  return static_cast<uint32_t>(blocks.size());
}

void* BlockAtShortAddress(uint32_t address) {
  if (address == 0 || address > blocks.size()) return nullptr;
  return blocks[address - 1];
}

}  // namespace zolt::platform
