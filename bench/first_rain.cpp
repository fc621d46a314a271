// Paints the root window of $DISPLAY black, waits until the screen shows rain and prints the time
// of that moment in milliseconds of the system's real-time clock, for the benchmark that measures
// how long programs take from their start to their first rain. Rain is any 64 or more pixels that
// are clearly green (green at least 128, more than twice red and twice blue): the rain of every
// program measured, and nothing that a bare screen or a window manager shows. The screen is read
// through shared memory and its pixels in place, so that each look at it takes the X server and
// this program a few milliseconds at 1920 x 1080 (not the tens that a copy through the socket
// and a call for each pixel took): the moment is seen soon after it, and the looking takes little
// from the program measured as it starts. Ends with 1 when there is no display, one without
// MIT-SHM, or no rain within the time given (seconds, 20 unless given).
//
//   first_rain [SECONDS]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/floor_x11.h"

namespace {

constexpr int kRainPixels = 64;

bool ShowsRain(const floor_x11::Screen& screen, XImage& image) {
  if (!XShmGetImage(screen.display, screen.root, &image, 0, 0, AllPlanes)) return false;
  int green = 0;
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.data + y * image.bytes_per_line);
    for (int x = 0; x < image.width; ++x) {
      const unsigned long r = (row[x] & image.red_mask) >> 16;
      const unsigned long g = (row[x] & image.green_mask) >> 8;
      const unsigned long b = row[x] & image.blue_mask;
      if (g >= 128 && g > 2 * r && g > 2 * b && ++green >= kRainPixels) return true;
    }
  }
  return false;
}

long long NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const floor_x11::Screen screen = floor_x11::OpenScreen();  // 8-bit channels only
  XShmSegmentInfo segment{};
  XImage* image = floor_x11::SharedImage(screen, segment, screen.width, screen.height);
  // What an earlier program left on the root window is not this one's rain.
  XSetWindowBackground(screen.display, screen.root,
                       BlackPixel(screen.display, DefaultScreen(screen.display)));
  XClearWindow(screen.display, screen.root);
  XSync(screen.display, False);
  const long long end = NowMilliseconds() + static_cast<long long>(seconds * 1000);
  while (NowMilliseconds() < end) {
    if (ShowsRain(screen, *image)) {
      std::printf("%lld\n", NowMilliseconds());
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 1;
}
