// The floor of a full-screen picture drawn by the program: every pixel of a screen-sized
// 32-bit image rewritten and sent to the root window by XShmPutImage, 25 times a second.
//
//   floor_put
#include "bench/floor_x11.h"

int main() {
  const floor_x11::Screen screen = floor_x11::OpenScreen();
  XShmSegmentInfo segment{};
  XImage* image = floor_x11::SharedImage(screen, segment, screen.width, screen.height);
  GC gc = XCreateGC(screen.display, screen.root, 0, nullptr);
  floor_x11::RunFrames(screen.display, [&](unsigned frame) {
    floor_x11::WriteFrame(*image, frame);
    XShmPutImage(screen.display, screen.root, gc, image, 0, 0, 0, 0,
                 static_cast<unsigned>(screen.width), static_cast<unsigned>(screen.height), False);
  });
}
