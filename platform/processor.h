// What the processor offers that the copies and fills were written for.
#pragma once

namespace zolt::platform {

// True when the processor has the MMX instructions; true as well on processors other than
// x86, where the copies and fills use plain moves and need no facility.
bool ProcessorHasMmx();
// True when this build can use AVX2 and the processor has it, for the vector paths that
// choose between 16- and 32-byte registers.
bool ProcessorHasAvx2();

}  // namespace zolt::platform
