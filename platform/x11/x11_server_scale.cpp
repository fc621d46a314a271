#include "platform/x11/x11_server_scale.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "platform/frame_scaler.h"
#include "platform/x11/x11_shared.h"

namespace zolt::platform::x11 {

namespace {

// Render's coordinates are 16.16 fixed point.
constexpr int64_t kFixedOne = 65536;

struct ServerState {
  bool open = false;
  Display* display = nullptr;
  ::Window window = None;
  Visual* visual = nullptr;
  int depth = 0;
  XRenderPictFormat* format = nullptr;
  Picture windowPicture = None;
  PixelLayout layout;
  // The frame at its own size: in shared memory as the program writes it, and in a pixmap of
  // the server's, which Render scales from.
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  Pixmap pixmap = None;
  Picture framePicture = None;
  GC gc = None;
  int width = 0;
  int height = 0;
  FrameScale conversion;     // the frame's size to itself: a conversion of the pixels
  bool holdsFrame = false;   // the pixmap holds the last frame sent
  bool serverReads = false;  // the server may not have read the shared memory yet
  int ratioAcross = 0;       // the transform set on framePicture
  int ratioDown = 0;
  uint64_t shown = 0;
};

ServerState state;

// Xlib reports a failed request to the error handler; while shared memory is attached the
// only one expected is its refusal, which is looked for instead of ending the run.
bool attachFailed = false;
int NoteAttachFailure(Display* /*display*/, XErrorEvent* /*error*/) {
  attachFailed = true;
  return 0;
}

// Shared memory works only with a server on this machine: a display name of ":N" or
// "unix:N" (as SDL's own window surface decides it).
bool ServerIsLocal(Display* display) {
  const char* name = DisplayString(display);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

int LowestBit(unsigned long mask) {
  return mask == 0 ? 0 : __builtin_ctzl(mask);
}

// The window's pixels as the frame scaler describes them; false for those it cannot write
// or for an image whose bytes are not in this processor's order.
bool LayoutOfVisual(const Visual& visual, const XImage& image, PixelLayout& layout) {
  const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  if ((image.byte_order == LSBFirst) != littleEndian) return false;
  if (image.bits_per_pixel != 16 && image.bits_per_pixel != 32) return false;
  layout.bytesPerPixel = static_cast<uint8_t>(image.bits_per_pixel / 8);
  layout.redShift = static_cast<uint8_t>(LowestBit(visual.red_mask));
  layout.greenShift = static_cast<uint8_t>(LowestBit(visual.green_mask));
  layout.blueShift = static_cast<uint8_t>(LowestBit(visual.blue_mask));
  const unsigned long colour = visual.red_mask | visual.green_mask | visual.blue_mask;
  // A 32-bit depth has an alpha channel, which must say opaque.
  layout.fill = image.depth == 32 ? static_cast<uint32_t>(~colour) : 0;
  if (layout.bytesPerPixel == 2 && visual.green_mask != 0x07E0) return false;
  if (layout.bytesPerPixel == 4 && (visual.red_mask >> layout.redShift != 0xFF ||
                                    visual.green_mask >> layout.greenShift != 0xFF ||
                                    visual.blue_mask >> layout.blueShift != 0xFF)) {
    return false;
  }
  return IsScalableLayout(layout);
}

void DropFrameResources() {
  Display* display = state.display;
  if (state.serverReads) XSync(display, False);
  if (state.framePicture != None) XRenderFreePicture(display, state.framePicture);
  if (state.gc != None) XFreeGC(display, state.gc);
  if (state.pixmap != None) XFreePixmap(display, state.pixmap);
  if (state.image != nullptr) {
    XShmDetach(display, &state.segment);
    XSync(display, False);
    shmdt(state.segment.shmaddr);
    state.image->data = nullptr;
    XDestroyImage(state.image);
  }
  state.framePicture = None;
  state.gc = None;
  state.pixmap = None;
  state.image = nullptr;
  state.segment = XShmSegmentInfo{};
  state.width = state.height = 0;
  state.holdsFrame = false;
  state.serverReads = false;
  state.ratioAcross = state.ratioDown = 0;
}

// Attaches shared memory of the image's size to the server; false when the server refuses.
bool AttachSegment(XImage& image) {
  const auto bytes = static_cast<std::size_t>(image.bytes_per_line) * image.height;
  state.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (state.segment.shmid < 0) return false;
  void* address = shmat(state.segment.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(state.segment.shmid, IPC_RMID, nullptr);
    return false;
  }
  state.segment.shmaddr = static_cast<char*>(address);
  state.segment.readOnly = False;
  image.data = state.segment.shmaddr;
  attachFailed = false;
  XSync(state.display, False);
  const XErrorHandler earlier = XSetErrorHandler(NoteAttachFailure);
  const bool attached = XShmAttach(state.display, &state.segment) != False;
  XSync(state.display, False);
  XSetErrorHandler(earlier);
  // Marked for removal now, it goes once both sides have let go of it.
  shmctl(state.segment.shmid, IPC_RMID, nullptr);
  if (!attached || attachFailed) {
    shmdt(state.segment.shmaddr);
    image.data = nullptr;
    return false;
  }
  return true;
}

// The image, pixmap and picture for frames of width x height, made anew when the size changed.
bool FrameResourcesFor(int width, int height) {
  if (state.image != nullptr && state.width == width && state.height == height) return true;
  DropFrameResources();
  Display* display = state.display;
  XImage* image =
      XShmCreateImage(display, state.visual, static_cast<unsigned>(state.depth), ZPixmap, nullptr,
                      &state.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return false;
  PixelLayout layout;
  if (!LayoutOfVisual(*state.visual, *image, layout) || !AttachSegment(*image) ||
      !PlanFrameScale(state.conversion, width, height, width, height, layout,
                      ScaleFilter::kNearest)) {
    if (image->data != nullptr) {
      XShmDetach(display, &state.segment);
      XSync(display, False);
      shmdt(state.segment.shmaddr);
      image->data = nullptr;
    }
    XDestroyImage(image);
    state.segment = XShmSegmentInfo{};
    return false;
  }
  state.image = image;
  state.layout = layout;
  state.width = width;
  state.height = height;
  state.pixmap = XCreatePixmap(display, state.window, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), static_cast<unsigned>(state.depth));
  state.gc = XCreateGC(display, state.pixmap, 0, nullptr);
  state.framePicture = XRenderCreatePicture(display, state.pixmap, state.format, 0, nullptr);
  XRenderSetPictureFilter(display, state.framePicture, FilterNearest, nullptr, 0);
  TieToHostWindow(state.pixmap);
  TieToHostWindow(state.framePicture);
  return true;
}

// Makes the frame's picture sample source pixel x / N for window pixel x (and so down). The
// transform's steps are 1 / N in 16.16 fixed point, rounded up so that the sum over a row
// only ever runs ahead of the exact one.
void SetRatios(int across, int down) {
  if (state.ratioAcross == across && state.ratioDown == down) return;
  XTransform transform{};
  transform.matrix[0][0] = static_cast<XFixed>((kFixedOne + across - 1) / across);
  transform.matrix[1][1] = static_cast<XFixed>((kFixedOne + down - 1) / down);
  transform.matrix[2][2] = static_cast<XFixed>(kFixedOne);
  XRenderSetPictureTransform(state.display, state.framePicture, &transform);
  state.ratioAcross = across;
  state.ratioDown = down;
}

// True when steps of 1 / ratio rounded up stay on the right source pixel all along a side of
// `side` pixels: what they run ahead by must stay below half a source pixel's 1 / ratio,
// less the one unit the server steps back before it truncates.
bool StepsStayExact(int ratio, int side) {
  const int64_t ahead = (ratio - kFixedOne % ratio) % ratio;  // per step, in 1/65536 pixels
  return ahead * side < kFixedOne / 2 - ratio;
}

XRenderColor RenderColour(uint32_t rgb) {
  const auto channel = [](uint32_t value) { return static_cast<unsigned short>(value * 257); };
  return {channel((rgb >> 16) & 0xFF), channel((rgb >> 8) & 0xFF), channel(rgb & 0xFF), 0xFFFF};
}

// Paints the window outside the destination (all of it for an empty one) in the background.
void FillAround(const SDL_Rect& target, int windowWidth, int windowHeight, uint32_t background) {
  const int right = target.x + target.w;
  const int bottom = target.y + target.h;
  const XRectangle bars[] = {
      {0, 0, static_cast<unsigned short>(windowWidth), static_cast<unsigned short>(target.y)},
      {0, static_cast<short>(bottom), static_cast<unsigned short>(windowWidth),
       static_cast<unsigned short>(windowHeight - bottom)},
      {0, static_cast<short>(target.y), static_cast<unsigned short>(target.x),
       static_cast<unsigned short>(target.h)},
      {static_cast<short>(right), static_cast<short>(target.y),
       static_cast<unsigned short>(windowWidth - right), static_cast<unsigned short>(target.h)},
  };
  XRectangle shown[4];
  int count = 0;
  for (const XRectangle& bar : bars) {
    if (bar.width > 0 && bar.height > 0) shown[count++] = bar;
  }
  if (count == 0) return;
  const XRenderColor colour = RenderColour(background);
  XRenderFillRectangles(state.display, PictOpSrc, state.windowPicture, &colour, shown, count);
}

void Composite(const SDL_Rect& destination) {
  SetRatios(destination.w / state.width, destination.h / state.height);
  XRenderComposite(state.display, PictOpSrc, state.framePicture, None, state.windowPicture, 0, 0, 0,
                   0, destination.x, destination.y, static_cast<unsigned>(destination.w),
                   static_cast<unsigned>(destination.h));
}

}  // namespace

bool OpenServerScaling(SDL_Window* window) {
  CloseServerScaling();
  Display* display = nullptr;
  ::Window xwindow = None;
  if (!X11WindowOf(window, display, xwindow) || !ServerIsLocal(display)) return false;
  int opcode = 0, event = 0, error = 0, major = 0, minor = 0;
  Bool sharedPixmaps = False;
  // Asked plainly first: Xlib's own query of a missing MIT-SHM says so on standard error.
  if (!XQueryExtension(display, "MIT-SHM", &opcode, &event, &error) ||
      !XRenderQueryExtension(display, &event, &error) ||
      !XShmQueryVersion(display, &major, &minor, &sharedPixmaps)) {
    return false;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return false;
  XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
  if (format == nullptr) return false;
  state.display = display;
  state.window = xwindow;
  state.visual = attributes.visual;
  state.depth = attributes.depth;
  state.format = format;
  state.windowPicture = XRenderCreatePicture(display, xwindow, format, 0, nullptr);
  TieToHostWindow(state.windowPicture);
  state.open = true;
  return true;
}

void CloseServerScaling() {
  if (!state.open) return;
  DropFrameResources();
  if (state.windowPicture != None) XRenderFreePicture(state.display, state.windowPicture);
  XSync(state.display, False);
  const uint64_t shown = state.shown;
  state = ServerState{};
  state.shown = shown;
}

bool ServerScales(int width, int height, const SDL_Rect& destination, int windowWidth,
                  int windowHeight) {
  if (!state.open || width <= 0 || height <= 0 || destination.w <= 0 || destination.h <= 0) {
    return false;
  }
  const bool inside = destination.x >= 0 && destination.y >= 0 &&
                      destination.x + destination.w <= windowWidth &&
                      destination.y + destination.h <= windowHeight;
  const bool whole = destination.w % width == 0 && destination.h % height == 0;
  return inside && whole && StepsStayExact(destination.w / width, destination.w) &&
         StepsStayExact(destination.h / height, destination.h);
}

bool ShowScaledByServer(const uint16_t* pixels, int width, int height, std::ptrdiff_t pitch,
                        const SDL_Rect& destination, int windowWidth, int windowHeight,
                        uint32_t background) {
  if (!state.open || pixels == nullptr || !FrameResourcesFor(width, height)) return false;
  // The last frame's memory is written again only once the server has read it.
  if (state.serverReads) XSync(state.display, False);
  ScaleFrame(state.conversion, pixels, pitch, state.image->data, state.image->bytes_per_line);
  XShmPutImage(state.display, state.pixmap, state.gc, state.image, 0, 0, 0, 0,
               static_cast<unsigned>(width), static_cast<unsigned>(height), False);
  FillAround(destination, windowWidth, windowHeight, background);
  Composite(destination);
  // Sent, not waited for: the server reads and scales while the program makes the next frame.
  XFlush(state.display);
  state.serverReads = true;
  state.holdsFrame = true;
  ++state.shown;
  return true;
}

bool ShowServerFrameAgain(int width, int height, const SDL_Rect& destination, int windowWidth,
                          int windowHeight, uint32_t background) {
  if (!state.open) return false;
  if (!state.holdsFrame || state.width != width || state.height != height) {
    // Nothing of this size to show: the background all over, until the next frame.
    FillAround({0, 0, 0, 0}, windowWidth, windowHeight, background);
    XFlush(state.display);
    return false;
  }
  FillAround(destination, windowWidth, windowHeight, background);
  Composite(destination);
  XFlush(state.display);
  return true;
}

uint64_t ServerScaledFrames() {
  return state.shown;
}

}  // namespace zolt::platform::x11
