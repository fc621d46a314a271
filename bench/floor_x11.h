// What the floor programs and first_rain share: the root window of $DISPLAY, an image in
// shared memory of mode 0600, a writer that rewrites every pixel of it, and the pacing of 25
// frames a second. The floors are the least that a program showing a full-screen 32-bit picture
// through the X server can cost; the rain benchmark measures them beside the programs it compares.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace floor_x11 {

constexpr long kFrameNanoseconds = 1000000000L / 25;

struct Screen {
  Display* display = nullptr;
  Window root = None;
  Visual* visual = nullptr;
  int depth = 0;
  int width = 0;
  int height = 0;
};

// The display's root window, which must be 24 or 32 bits deep with 32-bit pixels; ends the
// program with 1 otherwise.
inline Screen OpenScreen() {
  Screen screen;
  screen.display = XOpenDisplay(nullptr);
  if (screen.display == nullptr) {
    std::fprintf(stderr, "no display\n");
    std::exit(1);
  }
  const int number = DefaultScreen(screen.display);
  screen.root = RootWindow(screen.display, number);
  screen.visual = DefaultVisual(screen.display, number);
  screen.depth = DefaultDepth(screen.display, number);
  screen.width = DisplayWidth(screen.display, number);
  screen.height = DisplayHeight(screen.display, number);
  int major = 0, minor = 0;
  Bool pixmaps = False;
  if ((screen.depth != 24 && screen.depth != 32) ||
      !XShmQueryVersion(screen.display, &major, &minor, &pixmaps)) {
    std::fprintf(stderr, "needs a 24- or 32-bit screen with MIT-SHM\n");
    std::exit(1);
  }
  return screen;
}

// An image of width x height in shared memory that the server has attached; the segment is
// marked for removal at once, so that it goes with the program however it ends.
inline XImage* SharedImage(const Screen& screen, XShmSegmentInfo& segment, int width, int height) {
  XImage* image = XShmCreateImage(screen.display, screen.visual,
                                  static_cast<unsigned>(screen.depth), ZPixmap, nullptr, &segment,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr || image->bits_per_pixel != 32) std::exit(1);
  segment.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (segment.shmid < 0) std::exit(1);
  segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (segment.shmaddr == reinterpret_cast<char*>(-1)) std::exit(1);
  segment.readOnly = False;
  image->data = segment.shmaddr;
  if (!XShmAttach(screen.display, &segment)) std::exit(1);
  XSync(screen.display, False);
  return image;
}

// Rewrites every pixel of the image: rows of green that move down by a row each frame, so
// that the screen visibly changes and the start-up watcher sees green.
inline void WriteFrame(XImage& image, unsigned frame) {
  for (int y = 0; y < image.height; ++y) {
    auto* row =
        reinterpret_cast<uint32_t*>(image.data + static_cast<long>(y) * image.bytes_per_line);
    const uint32_t pixel = ((y + frame) & 0xFFu) << 8;
    for (int x = 0; x < image.width; ++x) row[x] = pixel;
  }
}

// Shows frames for ever, 25 a second on a steady clock: `show` sends frame n to the server,
// which has read it (the program waits for it) before the next is written.
template <typename Show>
[[noreturn]] void RunFrames(Display* display, Show show) {
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (unsigned frame = 0;; ++frame) {
    show(frame);
    XSync(display, False);
    next.tv_nsec += kFrameNanoseconds;
    if (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}

}  // namespace floor_x11
