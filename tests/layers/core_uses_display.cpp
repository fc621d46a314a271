// Must not compile: the core may not use the display above it.
#include "display/window.h"
