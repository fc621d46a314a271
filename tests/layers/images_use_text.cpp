// Must not compile: the images may not use the text beside them.
#include "text/font.h"
