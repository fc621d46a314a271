/*
 * Resets the box, window, overlay and clock scripts together in one call.
 */
#include "platform/headless/reset.h"
#include "platform/headless/script.h"

namespace zolt::headless {

void ResetScript() {
  ResetBoxScript();
  ResetWindowScript();
  ResetOverlayScript();
  ResetOsScript();
}

}  // namespace zolt::headless
