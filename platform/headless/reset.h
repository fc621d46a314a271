// Each part of the headless back end puts its own scripted state back to the start.
#pragma once

namespace zolt::headless {

void ResetBoxScript();
void ResetWindowScript();
void ResetOverlayScript();
void ResetOsScript();

}  // namespace zolt::headless
