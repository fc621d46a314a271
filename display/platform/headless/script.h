// What tests script and read back of the headless back end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolt::headless {

// One message box as it was shown.
struct ShownBox {
  std::string caption;
  std::string text;
  uint32_t style = 0;
};

// Queues the answer of the next box; boxes with no queued answer take their first button
// (OK, Yes, Retry, Abort or Enter).
void QueueBoxAnswer(uint32_t answer);
// Every box shown since the last ClearShownBoxes, oldest first.
const std::vector<ShownBox>& ShownBoxes();
// Forgets the boxes shown and the answers still queued.
void ClearShownBoxes();

}  // namespace zolt::headless
