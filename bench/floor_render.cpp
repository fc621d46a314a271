// The floor of a picture that the X server scales: every pixel of an image of 1/N of the
// screen's width and height rewritten, sent by XShmPutImage to a pixmap and scaled by X Render
// (nearest) onto the whole root window, 25 times a second.
//
//   floor_render N       (N = 2 or 4 as the rain's zoom, any whole number from 1)
#include <X11/extensions/Xrender.h>

#include "bench/floor_x11.h"

int main(int argc, char** argv) {
  const int divisor = argc > 1 ? std::atoi(argv[1]) : 2;
  if (divisor < 1) return 1;
  const floor_x11::Screen screen = floor_x11::OpenScreen();
  int event = 0, error = 0;
  if (!XRenderQueryExtension(screen.display, &event, &error)) return 1;
  const int width = screen.width / divisor;
  const int height = screen.height / divisor;
  XShmSegmentInfo segment{};
  XImage* image = floor_x11::SharedImage(screen, segment, width, height);
  const Pixmap pixmap =
      XCreatePixmap(screen.display, screen.root, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), static_cast<unsigned>(screen.depth));
  GC gc = XCreateGC(screen.display, pixmap, 0, nullptr);
  XRenderPictFormat* format = XRenderFindVisualFormat(screen.display, screen.visual);
  const Picture source = XRenderCreatePicture(screen.display, pixmap, format, 0, nullptr);
  const Picture target = XRenderCreatePicture(screen.display, screen.root, format, 0, nullptr);
  XRenderSetPictureFilter(screen.display, source, FilterNearest, nullptr, 0);
  XTransform transform{};
  transform.matrix[0][0] = XDoubleToFixed(1.0 / divisor);
  transform.matrix[1][1] = XDoubleToFixed(1.0 / divisor);
  transform.matrix[2][2] = XDoubleToFixed(1.0);
  XRenderSetPictureTransform(screen.display, source, &transform);
  floor_x11::RunFrames(screen.display, [&](unsigned frame) {
    floor_x11::WriteFrame(*image, frame);
    XShmPutImage(screen.display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    XRenderComposite(screen.display, PictOpSrc, source, None, target, 0, 0, 0, 0, 0, 0,
                     static_cast<unsigned>(width * divisor),
                     static_cast<unsigned>(height * divisor));
  });
}
