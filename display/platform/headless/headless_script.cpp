/*
 * Gathers four script resets behind one call, run in a fixed order.
 */
#include "display/platform/headless/reset.h"
#include "display/platform/headless/script.h"

namespace zolt::headless {

void ResetScript() {
  ResetBoxScript();
  ResetWindowScript();
  ResetOverlayScript();
  ResetOsScript();
}

}  // namespace zolt::headless
