// Windows has no signals, and its screen savers are not restarted by a locker: no request
// ever arrives.
#include "platform/restart_signal.h"

namespace zolt::platform {

void CatchRestartSignal() {}

bool TakeRestartRequest() {
  return false;
}

}  // namespace zolt::platform
