#include "platform/x11/x11_server_scale.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/frame_damage.h"
#include "platform/shared_memory.h"
#include "platform/x11/x11_shared.h"

namespace zolt::platform::x11 {

namespace {

// Render's coordinates are 16.16 fixed point.
constexpr int64_t kFixedOne = 65536;
// The picture of a frame for a screen whose pixels the frame scaler cannot write.
constexpr int kConvertedDepth = 24;
constexpr PixelLayout kConvertedLayout = {4, 16, 8, 0, 0};
// The program's own scaling writes a destination in bands of an eighth of its rows, or of
// as many rows as fill kBandBytes where that is more: each band costs a round trip's wait
// before the next is written into the same memory, so small windows take few bands.
constexpr int kBands = 8;
constexpr int kBandBytes = 1 << 20;

// A picture in shared memory that the server has attached (or, where the server cannot reach
// the program's memory, in the program's own, sent with every put), with what describes its
// pixels.
struct SharedPicture {
  XShmSegmentInfo segment{};
  SharedSegment memory;
  XImage* image = nullptr;
  FrameScale scale;  // from the frame to this picture's size
  int width = 0;
  int height = 0;
  bool shared = false;       // in shared memory
  bool serverReads = false;  // the server may not have read the memory yet
};

// The frame at its own size, and the pixmap of the server's that Render scales from; the
// pixmap keeps the frame, so that only what changed is put into it again, and the picture
// holds it too, for the next frame to be compared with (no copy of it is kept).
struct ServerFrame {
  SharedPicture picture;
  FrameDamage damage;
  std::vector<uint16_t> heldRow;   // a row of the frame that the picture holds
  std::vector<FrameRect> reaches;  // of the changes, in the destination
  Pixmap pixmap = None;
  Picture source = None;
  GC gc = None;
  int filter = -1;  // the filter and transform set on the source
  int64_t stepAcross = 0;
  int64_t stepDown = 0;
};

// The frame at the destination's size, as the program scales it: band by band through a
// picture of the destination's width and a few of its rows, so that no picture of the
// window's size is held on either side. The frame itself is kept, for an expose and to find
// what changed.
struct ProgramImage {
  SharedPicture picture;  // one band
  int destinationHeight = 0;
  ScaleFilter filter = ScaleFilter::kLinear;
  FrameDamage damage;
  std::vector<FrameRect> parts;  // of the destination, to scale and put
};

enum class Shown : uint8_t { kNothing, kByServer, kByProgram };

struct ServerState {
  bool open = false;
  Display* display = nullptr;
  ::Window window = None;
  Visual* visual = nullptr;
  int depth = 0;
  XRenderPictFormat* windowFormat = nullptr;
  bool sharedMemory = false;  // the server is on this machine and has MIT-SHM
  Picture windowPicture = None;
  GC windowGc = None;
  // The window's pixels, when the frame scaler can write them; else frames reach the server
  // converted to kConvertedLayout at kConvertedDepth.
  bool programCanScale = false;
  PixelLayout windowLayout;
  ServerFrame frame;
  ProgramImage program;
  Shown shown = Shown::kNothing;  // what the window got last, at, around it:
  SDL_Rect shownAt = {0, 0, 0, 0};
  uint32_t shownBackground = 0;
  uint64_t serverFrames = 0;
  uint64_t framesInParts = 0;
  std::vector<XRectangle> clip;  // of a put or a composite, in the target's pixels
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

bool InProcessorOrder(const XImage& image) {
  const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  return (image.byte_order == LSBFirst) == littleEndian;
}

// The window's pixels as the frame scaler describes them; false for those it cannot write
// or for an image whose bytes are not in this processor's order.
bool LayoutOfVisual(const Visual& visual, const XImage& image, PixelLayout& layout) {
  if (!InProcessorOrder(image)) return false;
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

// Whether the frame scaler writes the window's pixels: asked of an image of one pixel.
bool ProgramCanScaleInto(PixelLayout& layout) {
  XImage* probe = XCreateImage(state.display, state.visual, static_cast<unsigned>(state.depth),
                               ZPixmap, 0, nullptr, 1, 1, 32, 0);
  if (probe == nullptr) return false;
  const bool scalable = LayoutOfVisual(*state.visual, *probe, layout);
  XDestroyImage(probe);
  return scalable;
}

void ReleasePicture(SharedPicture& picture) {
  Display* display = state.display;
  if (picture.image != nullptr && picture.shared) {
    XShmDetach(display, &picture.segment);
    XSync(display, False);
    picture.image->data = nullptr;
  }
  if (picture.image != nullptr) XDestroyImage(picture.image);  // frees memory of its own
  ReleaseSharedSegment(picture.memory);
  picture = SharedPicture{};
}

// A picture of width x height in the program's memory, at the depth given.
bool MakePlainPicture(SharedPicture& picture, int depth, int width, int height) {
  XImage* image =
      XCreateImage(state.display, state.visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return false;
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) *
                                               static_cast<std::size_t>(height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return false;
  }
  picture.image = image;
  picture.width = width;
  picture.height = height;
  return true;
}

// A picture of width x height in shared memory that the server has attached, at the depth
// given; false when the server refuses it.
bool MakeSharedPicture(SharedPicture& picture, int depth, int width, int height) {
  Display* display = state.display;
  XImage* image = XShmCreateImage(display, state.visual, static_cast<unsigned>(depth), ZPixmap,
                                  nullptr, &picture.segment, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
  if (image == nullptr) return false;
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  if (!CreateSharedSegment(bytes, picture.memory)) {
    XDestroyImage(image);
    return false;
  }
  picture.segment.shmid = picture.memory.id;
  picture.segment.shmaddr = static_cast<char*>(picture.memory.address);
  picture.segment.readOnly = False;
  image->data = picture.segment.shmaddr;
  attachFailed = false;
  XSync(display, False);
  const XErrorHandler earlier = XSetErrorHandler(NoteAttachFailure);
  const bool attached = XShmAttach(display, &picture.segment) != False;
  XSync(display, False);
  XSetErrorHandler(earlier);
  if (!attached || attachFailed) {
    image->data = nullptr;
    XDestroyImage(image);
    ReleaseSharedSegment(picture.memory);
    picture = SharedPicture{};
    return false;
  }
  picture.image = image;
  picture.width = width;
  picture.height = height;
  picture.shared = true;
  return true;
}

// A picture that the server reads from shared memory where it can, else from each put.
bool MakePicture(SharedPicture& picture, int depth, int width, int height) {
  return (state.sharedMemory && MakeSharedPicture(picture, depth, width, height)) ||
         MakePlainPicture(picture, depth, width, height);
}

// Sends the rectangle of the picture to the drawable at x, y; a shared picture is read by the
// server later, a plain one goes out with the request.
void PutPicture(SharedPicture& picture, const FrameRect& part, Drawable target, GC gc, int x,
                int y) {
  const auto width = static_cast<unsigned>(part.width);
  const auto height = static_cast<unsigned>(part.height);
  if (picture.shared) {
    XShmPutImage(state.display, target, gc, picture.image, part.x, part.y, x, y, width, height,
                 False);
    picture.serverReads = true;
  } else {
    XPutImage(state.display, target, gc, picture.image, part.x, part.y, x, y, width, height);
  }
}

// Where the picture's pixel x, y is.
char* PixelOf(const SharedPicture& picture, int x, int y) {
  const int bytesPerPixel = picture.image->bits_per_pixel / 8;
  return picture.image->data + std::ptrdiff_t{y} * picture.image->bytes_per_line +
         std::ptrdiff_t{x} * bytesPerPixel;
}

// Waits for the server to have read the picture before the program writes it again.
void BeforeWriting(SharedPicture& picture) {
  if (picture.serverReads) XSync(state.display, False);
  picture.serverReads = false;
}

void DropFrame() {
  ServerFrame& frame = state.frame;
  Display* display = state.display;
  BeforeWriting(frame.picture);
  if (frame.source != None) XRenderFreePicture(display, frame.source);
  if (frame.gc != None) XFreeGC(display, frame.gc);
  if (frame.pixmap != None) XFreePixmap(display, frame.pixmap);
  ReleasePicture(frame.picture);
  frame = ServerFrame{};
  if (state.shown == Shown::kByServer) state.shown = Shown::kNothing;
}

void DropProgramImage() {
  BeforeWriting(state.program.picture);
  ReleasePicture(state.program.picture);
  state.program = ProgramImage{};
  if (state.shown == Shown::kByProgram) state.shown = Shown::kNothing;
}

// Row y of the frame that the frame's picture holds, as the frame's own pixels.
const uint16_t* HeldFrameRow(int32_t y) {
  ServerFrame& frame = state.frame;
  UnconvertRow(frame.picture.scale.layout, PixelOf(frame.picture, 0, y), frame.picture.width,
               frame.heldRow.data());
  return frame.heldRow.data();
}

// How frames go to the server: the depth of their picture, the pixels the program writes into
// it and Render's format of them. The window's pixels, or 24-bit ones that the server converts
// where the frame scaler cannot write the window's. Not the frame's own RGB565 pixels, though
// half the bytes: Render scales them the slow way on Xvfb, bilinear and nearest (a 1920 x 1080
// frame took 100 ms against 2 ms from 32-bit pixels, and --root at 1920 x 1080 four times the
// server's processor).
struct FrameFormat {
  int depth = 0;
  PixelLayout layout;
  XRenderPictFormat* format = nullptr;
};

FrameFormat FrameFormatInUse() {
  if (state.programCanScale) return {state.depth, state.windowLayout, state.windowFormat};
  return {kConvertedDepth, kConvertedLayout,
          XRenderFindStandardFormat(state.display, PictStandardRGB24)};
}

// The frame-sized picture, pixmap and Render source for frames of width x height, made anew
// when the size changed.
bool FrameFor(int width, int height) {
  ServerFrame& frame = state.frame;
  if (frame.picture.image != nullptr && frame.picture.width == width &&
      frame.picture.height == height) {
    return true;
  }
  const FrameFormat chosen = FrameFormatInUse();
  DropFrame();
  Display* display = state.display;
  const int depth = chosen.depth;
  XRenderPictFormat* format = chosen.format;
  if (format == nullptr || !MakePicture(frame.picture, depth, width, height)) return false;
  const XImage& image = *frame.picture.image;
  const bool fits =
      image.bits_per_pixel == chosen.layout.bytesPerPixel * 8 && InProcessorOrder(image);
  if (!fits || !PlanFrameScale(frame.picture.scale, width, height, width, height, chosen.layout,
                               ScaleFilter::kNearest)) {
    DropFrame();
    return false;
  }
  frame.pixmap = XCreatePixmap(display, state.window, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), static_cast<unsigned>(depth));
  frame.gc = XCreateGC(display, frame.pixmap, 0, nullptr);
  // Bilinear samples past the edge as the edge pixel, as the frame scaler does.
  XRenderPictureAttributes attributes{};
  attributes.repeat = RepeatPad;
  frame.source = XRenderCreatePicture(display, frame.pixmap, format, CPRepeat, &attributes);
  TieToHostWindow(frame.pixmap);
  TieToHostWindow(frame.source);
  frame.heldRow.resize(static_cast<std::size_t>(width));
  frame.damage.kept.heldElsewhere = HeldFrameRow;
  return true;
}

// Makes the frame's source sample window pixel x at source x * step across (and so down),
// with the filter, where a step is the source's size over the destination's in 16.16 fixed
// point; nearest steps of whole ratios are rounded up so that the sum over a row only ever
// runs ahead of the exact one.
void SetScaling(int width, int height, const SDL_Rect& destination, ScaleFilter filter) {
  ServerFrame& frame = state.frame;
  int64_t across = 0, down = 0;
  const bool whole = destination.w % width == 0 && destination.h % height == 0;
  if (filter == ScaleFilter::kNearest && whole) {
    const int ratioAcross = destination.w / width, ratioDown = destination.h / height;
    across = (kFixedOne + ratioAcross - 1) / ratioAcross;
    down = (kFixedOne + ratioDown - 1) / ratioDown;
  } else {
    across = (int64_t{width} * kFixedOne + destination.w / 2) / destination.w;
    down = (int64_t{height} * kFixedOne + destination.h / 2) / destination.h;
  }
  const int filterCode = filter == ScaleFilter::kNearest ? 0 : 1;
  if (frame.filter != filterCode) {
    XRenderSetPictureFilter(state.display, frame.source,
                            filter == ScaleFilter::kNearest ? FilterNearest : FilterBilinear,
                            nullptr, 0);
    frame.filter = filterCode;
  }
  if (frame.stepAcross == across && frame.stepDown == down) return;
  XTransform transform{};
  transform.matrix[0][0] = static_cast<XFixed>(across);
  transform.matrix[1][1] = static_cast<XFixed>(down);
  transform.matrix[2][2] = static_cast<XFixed>(kFixedOne);
  XRenderSetPictureTransform(state.display, frame.source, &transform);
  frame.stepAcross = across;
  frame.stepDown = down;
}

// True when steps of 1 / ratio rounded up stay on the right source pixel all along a side of
// `side` pixels: what they run ahead by must stay below half a source pixel's 1 / ratio,
// less the one unit the server steps back before it truncates.
bool StepsStayExact(int ratio, int side) {
  const int64_t ahead = (ratio - kFixedOne % ratio) % ratio;  // per step, in 1/65536 pixels
  return ahead * side < kFixedOne / 2 - ratio;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool Inside(const SDL_Rect& destination, int windowWidth, int windowHeight) {
  return destination.w > 0 && destination.h > 0 && destination.x >= 0 && destination.y >= 0 &&
         destination.x + destination.w <= windowWidth &&
         destination.y + destination.h <= windowHeight;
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

// The rectangles cut to rows [top, bottom) into state.clip as X's, moved by dx, dy; the box
// around them (in the rectangles' own pixels), empty where none is left.
FrameRect ClipTo(const std::vector<FrameRect>& rects, int top, int bottom, int dx, int dy) {
  state.clip.clear();
  int left = INT32_MAX, right = 0, high = INT32_MAX, low = 0;
  for (const FrameRect& rect : rects) {
    const int first = std::max(rect.y, top), end = std::min(rect.y + rect.height, bottom);
    if (first >= end || rect.width <= 0) continue;
    state.clip.push_back({static_cast<short>(rect.x + dx), static_cast<short>(first + dy),
                          static_cast<unsigned short>(rect.width),
                          static_cast<unsigned short>(end - first)});
    left = std::min(left, rect.x);
    right = std::max(right, rect.x + rect.width);
    high = std::min(high, first);
    low = std::max(low, end);
  }
  if (state.clip.empty()) return {};
  return {left, high, right - left, low - high};
}

// Puts the box of the picture into the target at x, y through the clip in state.clip (the
// server copies only what it holds), or whole where the box is the only rectangle.
void PutThroughClip(SharedPicture& picture, const FrameRect& box, Drawable target, GC gc, int x,
                    int y) {
  const bool clipped = state.clip.size() > 1;
  if (clipped) {
    XSetClipRectangles(state.display, gc, 0, 0, state.clip.data(),
                       static_cast<int>(state.clip.size()), Unsorted);
  }
  PutPicture(picture, box, target, gc, x, y);
  if (clipped) XSetClipMask(state.display, gc, None);
}

// Scales the frame's pixmap into the part of the destination (in its own pixels): at a
// place of the destination the transform samples the same pixels whatever part is drawn.
void Composite(const SDL_Rect& destination, const FrameRect& part) {
  XRenderComposite(state.display, PictOpSrc, state.frame.source, None, state.windowPicture, part.x,
                   part.y, 0, 0, destination.x + part.x, destination.y + part.y,
                   static_cast<unsigned>(part.width), static_cast<unsigned>(part.height));
}

// The part of the destination that the server's scaling of a changed rectangle of the frame
// reaches: as the program's scaling would reach it from the rectangle and one pixel around,
// since the server's steps land a little apart from the program's.
FrameRect ServerReach(int width, int height, const SDL_Rect& destination, ScaleFilter filter,
                      const FrameRect& changed) {
  int left = 0, right = 0, top = 0, bottom = 0;
  AxisReach(width, destination.w, filter, std::max(changed.x - 1, 0),
            std::min(changed.x + changed.width + 1, width), left, right);
  AxisReach(height, destination.h, filter, std::max(changed.y - 1, 0),
            std::min(changed.y + changed.height + 1, height), top, bottom);
  return {left, top, right - left, bottom - top};
}

// Scales the frame's pixmap into the parts of the destination that the changes reach, in one
// composite through a clip of them (the whole destination for a whole frame).
void CompositeReaches(int width, int height, const SDL_Rect& destination, ScaleFilter filter,
                      const std::vector<FrameRect>& changed) {
  const FrameRect whole = {0, 0, destination.w, destination.h};
  if (IsWholeFrame(changed, width, height)) {
    Composite(destination, whole);
    return;
  }
  std::vector<FrameRect>& reaches = state.frame.reaches;
  reaches.clear();
  for (const FrameRect& rect : changed) {
    reaches.push_back(ServerReach(width, height, destination, filter, rect));
  }
  const FrameRect box = ClipTo(reaches, 0, destination.h, destination.x, destination.y);
  if (box.width == 0) return;
  Display* display = state.display;
  const bool clipped = state.clip.size() > 1;
  if (clipped) {
    XRenderSetPictureClipRectangles(display, state.windowPicture, 0, 0, state.clip.data(),
                                    static_cast<int>(state.clip.size()));
  }
  Composite(destination, box);
  if (clipped) {
    XRenderPictureAttributes attributes{};
    attributes.clip_mask = None;
    XRenderChangePicture(display, state.windowPicture, CPClipMask, &attributes);
  }
}

// Scales the parts of the destination (in its own pixels) from the kept frame and puts them
// into the window band by band, each band's parts in one put through a clip of them: the parts'
// rows of the band are scaled into the band's picture at their places, written only once the
// server has read the band before.
void PutProgramParts(const SDL_Rect& destination, const std::vector<FrameRect>& parts) {
  ProgramImage& program = state.program;
  SharedPicture& picture = program.picture;
  const KeptFrame& frame = program.damage.kept;
  const std::ptrdiff_t framePitch = std::ptrdiff_t{frame.width} * 2;
  for (int top = 0; top < destination.h; top += picture.height) {
    const int bottom = std::min(top + picture.height, destination.h);
    const FrameRect box = ClipTo(parts, top, bottom, destination.x, destination.y);
    if (box.width == 0) continue;
    BeforeWriting(picture);
    for (const XRectangle& rect : state.clip) {
      const FrameRect rows = {rect.x - destination.x, rect.y - destination.y, rect.width,
                              rect.height};
      ScaleFrameRegion(picture.scale, frame.pixels.data(), framePitch,
                       PixelOf(picture, rows.x, rows.y - top), picture.image->bytes_per_line, rows);
    }
    PutThroughClip(picture, {box.x, box.y - top, box.width, box.height}, state.window,
                   state.windowGc, destination.x + box.x, destination.y + box.y);
  }
}

// The parts of the destination that the program's scaling of the changes reaches.
void ProgramParts(const SDL_Rect& destination, const std::vector<FrameRect>& changed,
                  std::vector<FrameRect>& parts) {
  const FrameScale& scale = state.program.picture.scale;
  parts.clear();
  if (IsWholeFrame(changed, scale.sourceWidth, scale.sourceHeight)) {
    parts.push_back({0, 0, destination.w, destination.h});
    return;
  }
  for (const FrameRect& rect : changed) {
    const FrameRect reach = DestinationReach(scale, rect);
    if (reach.width > 0 && reach.height > 0) parts.push_back(reach);
  }
}

// Whether the window still shows the frame sent last, that way, at the destination and with
// the background around it: then only what changed since goes again.
bool StillShown(Shown way, const SDL_Rect& destination, uint32_t background) {
  return state.shown == way && SameRect(destination, state.shownAt) &&
         background == state.shownBackground;
}

// Notes what the window shows, after a frame sent whole or in parts.
void NoteShown(Shown way, const SDL_Rect& destination, uint32_t background) {
  state.shown = way;
  state.shownAt = destination;
  state.shownBackground = background;
}

// The band's picture and the scale for this frame, destination and filter.
bool ProgramImageFor(int width, int height, const SDL_Rect& destination, ScaleFilter filter) {
  ProgramImage& program = state.program;
  SharedPicture& picture = program.picture;
  const int rowBytes = destination.w * state.windowLayout.bytesPerPixel;
  const int bandRows = std::min(destination.h, std::max((destination.h + kBands - 1) / kBands,
                                                        (kBandBytes + rowBytes - 1) / rowBytes));
  const bool sameBand =
      picture.image != nullptr && picture.width == destination.w && picture.height == bandRows;
  if (!sameBand) {
    DropProgramImage();
    if (!MakePicture(picture, state.depth, destination.w, bandRows)) return false;
  } else if (picture.scale.sourceWidth == width && picture.scale.sourceHeight == height &&
             program.destinationHeight == destination.h && program.filter == filter) {
    return true;
  }
  program.filter = filter;
  program.destinationHeight = destination.h;
  program.damage.kept.valid = false;  // a new scale shows the whole frame
  if (!PlanFrameScale(picture.scale, width, height, destination.w, destination.h,
                      state.windowLayout, filter)) {
    DropProgramImage();
    return false;
  }
  return true;
}

}  // namespace

bool OpenServerScaling(const XWindowRef& target) {
  CloseServerScaling();
  auto* display = static_cast<Display*>(target.display);
  const ::Window xwindow = target.window;
  int opcode = 0, event = 0, error = 0, major = 0, minor = 0;
  if (display == nullptr || xwindow == None || !XRenderQueryExtension(display, &event, &error)) {
    return false;
  }
  Bool sharedPixmaps = False;
  // Asked plainly first: Xlib's own query of a missing MIT-SHM says so on standard error.
  const bool sharedMemory = ServerIsLocal(display) &&
                            XQueryExtension(display, "MIT-SHM", &opcode, &event, &error) &&
                            XShmQueryVersion(display, &major, &minor, &sharedPixmaps);
  // Pixels that hold their colour (SDL's window may have a direct-colour visual with a
  // straight ramp), not a palette's index.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0 ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
    return false;
  }
  XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
  if (format == nullptr) return false;
  state.display = display;
  state.window = xwindow;
  state.visual = attributes.visual;
  state.depth = attributes.depth;
  state.windowFormat = format;
  state.sharedMemory = sharedMemory;
  state.programCanScale = ProgramCanScaleInto(state.windowLayout);
  state.windowPicture = XRenderCreatePicture(display, xwindow, format, 0, nullptr);
  state.windowGc = XCreateGC(display, xwindow, 0, nullptr);
  TieToHostWindow(state.windowPicture);
  state.open = true;
  return true;
}

void CloseServerScaling() {
  if (!state.open) return;
  DropFrame();
  DropProgramImage();
  if (state.windowPicture != None) XRenderFreePicture(state.display, state.windowPicture);
  if (state.windowGc != None) XFreeGC(state.display, state.windowGc);
  XSync(state.display, False);
  const uint64_t shown = state.serverFrames, inParts = state.framesInParts;
  state = ServerState{};
  state.serverFrames = shown;
  state.framesInParts = inParts;
}

bool ServerScales(int width, int height, const SDL_Rect& destination, int windowWidth,
                  int windowHeight, ScaleFilter filter) {
  if (!state.open || width <= 0 || height <= 0 || !Inside(destination, windowWidth, windowHeight)) {
    return false;
  }
  // Where the program cannot scale, the server takes every ratio.
  if (filter == ScaleFilter::kLinear || !state.programCanScale) return true;
  const bool whole = destination.w % width == 0 && destination.h % height == 0;
  return whole && StepsStayExact(destination.w / width, destination.w) &&
         StepsStayExact(destination.h / height, destination.h);
}

bool ProgramScales() {
  return state.open && state.programCanScale;
}

bool ShowScaledByServer(const uint16_t* pixels, int width, int height, std::ptrdiff_t pitch,
                        const SDL_Rect& destination, int windowWidth, int windowHeight,
                        uint32_t background, ScaleFilter filter) {
  if (!state.open || pixels == nullptr || !FrameFor(width, height)) return false;
  ServerFrame& frame = state.frame;
  SharedPicture& picture = frame.picture;
  const int filterCode = filter == ScaleFilter::kNearest ? 0 : 1;
  const bool stillShown =
      StillShown(Shown::kByServer, destination, background) && frame.filter == filterCode;
  const std::vector<FrameRect>& changed =
      FrameChanges(frame.damage, pixels, width, height, pitch, stillShown);
  BeforeWriting(picture);
  // Only what changed goes into the pixmap, which holds the rest of the frame, in one put.
  for (const FrameRect& rect : changed) {
    ScaleFrameRegion(picture.scale, pixels, pitch, PixelOf(picture, rect.x, rect.y),
                     picture.image->bytes_per_line, rect);
  }
  const FrameRect box = ClipTo(changed, 0, height, 0, 0);
  if (box.width > 0) PutThroughClip(picture, box, frame.pixmap, frame.gc, box.x, box.y);
  if (!stillShown) FillAround(destination, windowWidth, windowHeight, background);
  SetScaling(width, height, destination, filter);
  CompositeReaches(width, height, destination, filter, changed);
  // Sent, not waited for: the server reads and scales while the program makes the next frame.
  XFlush(state.display);
  NoteShown(Shown::kByServer, destination, background);
  if (!IsWholeFrame(changed, width, height)) ++state.framesInParts;
  ++state.serverFrames;
  return true;
}

bool ShowScaledByProgram(const uint16_t* pixels, int width, int height, std::ptrdiff_t pitch,
                         const SDL_Rect& destination, int windowWidth, int windowHeight,
                         uint32_t background, ScaleFilter filter) {
  if (!ProgramScales() || pixels == nullptr || !Inside(destination, windowWidth, windowHeight) ||
      !ProgramImageFor(width, height, destination, filter)) {
    return false;
  }
  ProgramImage& program = state.program;
  const bool stillShown = StillShown(Shown::kByProgram, destination, background);
  const std::vector<FrameRect>& changed =
      FrameChanges(program.damage, pixels, width, height, pitch, stillShown);
  if (!stillShown) FillAround(destination, windowWidth, windowHeight, background);
  ProgramParts(destination, changed, program.parts);
  PutProgramParts(destination, program.parts);
  XFlush(state.display);
  NoteShown(Shown::kByProgram, destination, background);
  if (!IsWholeFrame(changed, width, height)) ++state.framesInParts;
  return true;
}

bool ShowFrameAgain(int width, int height, const SDL_Rect& destination, int windowWidth,
                    int windowHeight, uint32_t background) {
  if (!state.open) return false;
  const bool samePlace = SameRect(destination, state.shownAt);
  const bool byServer = state.shown == Shown::kByServer && state.frame.picture.width == width &&
                        state.frame.picture.height == height;
  const bool byProgram = state.shown == Shown::kByProgram && samePlace &&
                         state.program.picture.scale.sourceWidth == width &&
                         state.program.picture.scale.sourceHeight == height;
  if (!byServer && !byProgram) {
    // Nothing of this size to show: the background all over, until the next frame.
    FillAround({0, 0, 0, 0}, windowWidth, windowHeight, background);
    XFlush(state.display);
    state.shown = Shown::kNothing;
    return false;
  }
  FillAround(destination, windowWidth, windowHeight, background);
  const FrameRect whole = {0, 0, destination.w, destination.h};
  if (byServer) {
    // The filter in force when the frame was sent.
    SetScaling(width, height, destination,
               state.frame.filter == 0 ? ScaleFilter::kNearest : ScaleFilter::kLinear);
    Composite(destination, whole);
  } else {
    PutProgramParts(destination, {whole});
  }
  XFlush(state.display);
  NoteShown(state.shown, destination, background);
  return true;
}

void WaitForServer() {
  if (!state.open) return;
  XSync(state.display, False);
  state.frame.picture.serverReads = false;
  state.program.picture.serverReads = false;
}

void DropProgramScaling() {
  if (state.open) DropProgramImage();
}

void DropServerScaling() {
  if (state.open) DropFrame();
}

uint64_t ServerScaledFrames() {
  return state.serverFrames;
}

uint64_t FramesSentInParts() {
  return state.framesInParts;
}

bool ReadWindowPixels(std::vector<uint8_t>& pixels) {
  XWindowAttributes attributes;
  if (!state.open || XGetWindowAttributes(state.display, state.window, &attributes) == 0) {
    return false;
  }
  WaitForServer();
  XImage* image =
      XGetImage(state.display, state.window, 0, 0, static_cast<unsigned>(attributes.width),
                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const int rowBytes = attributes.width * image->bits_per_pixel / 8;
  pixels.resize(static_cast<std::size_t>(rowBytes) * attributes.height);
  for (int y = 0; y < attributes.height; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                image->data + std::ptrdiff_t{y} * image->bytes_per_line,
                static_cast<std::size_t>(rowBytes));
  }
  XDestroyImage(image);
  return true;
}

}  // namespace zolt::platform::x11
