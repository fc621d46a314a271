// What the processor offers that the copies and fills were written for.
#pragma once

namespace zolt::platform {

// True when the processor has the MMX instructions; true as well on processors other than
// x86, where the copies and fills use plain moves and need no facility.
bool ProcessorHasMmx();

}  // namespace zolt::platform
