// Must not compile: the draw module may not use the files beside it.
#include "files/load_file.h"
