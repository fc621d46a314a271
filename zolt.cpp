// The library's start-up: the one place that knows every module, so that nothing depends on
// the order in which C++ initialises static objects.
#include "zolt.h"

namespace zolt {

void StartLibrary() {
  StartArchiveReader();
  StartCore();
  StartText();
  StartFrameTimer();
}

}  // namespace zolt
