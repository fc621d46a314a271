// Compiles: the core uses the platform below it.
#include "core/image.h"
#include "platform/os.h"
