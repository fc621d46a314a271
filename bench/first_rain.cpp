// Paints the root window of $DISPLAY black, waits until the screen shows rain and prints the time
// of that moment in milliseconds of the system's real-time clock, for the benchmark that measures
// how long programs take from their start to their first rain. Rain is any 64 or more pixels that
// are clearly green (green at least 128, more than twice red and twice blue): the rain of every
// program measured, and nothing that a bare screen or a window manager shows. Ends with 1
// when there is no display or no rain within the time given (seconds, 20 unless given).
//
//   first_rain [SECONDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kRainPixels = 64;

bool ShowsRain(Display* display, Window root, int width, int height) {
  XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  int green = 0;
  for (int y = 0; y < height && green < kRainPixels; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned long r = (pixel & image->red_mask) >> 16;
      const unsigned long g = (pixel & image->green_mask) >> 8;
      const unsigned long b = pixel & image->blue_mask;
      if (g >= 128 && g > 2 * r && g > 2 * b && ++green >= kRainPixels) break;
    }
  }
  XDestroyImage(image);
  return green >= kRainPixels;
}

long long NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  if (attributes.depth != 24 && attributes.depth != 32) return 1;  // 8-bit channels only
  // What an earlier program left on the root window is not this one's rain.
  XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
  XClearWindow(display, root);
  XSync(display, False);
  const long long end = NowMilliseconds() + static_cast<long long>(seconds * 1000);
  while (NowMilliseconds() < end) {
    if (ShowsRain(display, root, attributes.width, attributes.height)) {
      std::printf("%lld\n", NowMilliseconds());
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 1;
}
