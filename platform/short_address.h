// The overlay records hold addresses in 32-bit fields, narrower than a pointer here. A block
// that is to be named in such a field gets a short address: a number kept for it for the
// rest of the run. 0 is the null address.
#pragma once

#include <cstdint>

namespace zolt::platform {

// The short address of the block (the same one every time); 0 for null.
uint32_t ShortAddressOf(void* block);
// The block that has this short address; null for 0 and for a number never given out.
void* BlockAtShortAddress(uint32_t address);

}  // namespace zolt::platform
