#include "display/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/end_run.h"
#include "core/image.h"
#include "core/io_error.h"
#include "core/log.h"
#include "display/keys.h"
#include "platform/message_box.h"
#include "platform/short_address.h"
#include "platform/stop_signals.h"

namespace zolt {

namespace {

constexpr uint32_t kCapsLength = sizeof(platform::OverlayCaps);
constexpr uint32_t kSetupLength = sizeof(platform::OverlaySetup);
// The overlay shows where the screen shows this colour (red 0, green 0, blue 8), and the
// client area is painted with it.
constexpr uint32_t kColourKey = 8;
constexpr int32_t kWindowedX = 10;
constexpr int32_t kWindowedY = 10;
constexpr uint32_t kInformationStyle = platform::MB_OK | platform::MB_INFORMATION;

// The list of source formats that the capabilities fill; it stays for the rest of the run.
std::vector<uint32_t> sourceFormats;

void ShowDisplayBox(const std::string& text, const std::string& caption, uint32_t style) {
  ShowMessageBox(0, text, caption, style);
}

// Without a window no key and no close request could reach the program, which would then run
// unseen until killed from outside; so the run ends here, saying why.
[[noreturn]] void EndRunWithoutWindow() {
  const std::string reason = platform::WindowSystemError();
  LogErrorBeforeEnd("DISPLAY ERROR !", "No window could be created: " + reason);
  EndRun(kNoWindowExitCode, "zolt: no window could be created: " + reason +
                                (noWindowAdvice.empty() ? "" : "; " + noWindowAdvice) + "\n");
}

// Ends the run for frames of width x height that the display cannot show, with why.
[[noreturn]] void EndRunForFramesNotShown(int32_t width, int32_t height, const std::string& why) {
  const std::string reason = "the display cannot show frames of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels " + why;
  LogErrorBeforeEnd("DISPLAY ERROR !", "The frame is too large: " + reason);
  EndRun(kNoWindowExitCode, "zolt: " + reason + "\n");
}

// A frame larger than the overlay can show would leave the window black for the whole run;
// so the run ends here, saying what the largest frame is.
void RefuseFrameTheOverlayCannotShow(int32_t width, int32_t height) {
  const platform::ScreenSize largest = platform::LargestOverlaySource();
  if (width <= largest.width && height <= largest.height) return;
  EndRunForFramesNotShown(
      width, height,
      "(at most " + std::to_string(largest.width) + " x " + std::to_string(largest.height) + ")");
}

// The display going away under the running program ends it as a window that never came does.
// Without the exit handlers: the window system's clean-up would wait on the dead connection.
[[noreturn]] void EndRunOnLostDisplay() {
  EndRunAtOnce(kNoWindowExitCode, "zolt: the connection to the display was lost\n");
}

// A list with room for count formats, or null when that much memory cannot be had.
uint32_t* FormatListWithRoomFor(uint32_t count) {
  try {
    sourceFormats.assign(count, 0);
  } catch (const std::exception&) {
    sourceFormats.clear();
    return nullptr;
  }
  return sourceFormats.data();
}

// Asks for the capabilities; when the first answer is a failure, the format count it left in
// the record sizes the list for a second call.
uint32_t QueryCapsWithFormatList() {
  overlayCaps.length = kCapsLength;
  overlayCaps.sourceFormatCount = 0;
  overlayCaps.sourceFormatList = 0;
  overlayResult = platform::QueryOverlayCaps(overlayCaps);
  if (overlayResult != platform::HWVIDEO_DONE) {
    uint32_t* list = FormatListWithRoomFor(overlayCaps.sourceFormatCount);
    overlayCaps.sourceFormatList = platform::ShortAddressOf(list);
    overlayResult = platform::QueryOverlayCaps(overlayCaps);
  }
  return overlayResult;
}

// Fits the frame into `area` as frameFit says and hands the set-up over.
void ConfigureOverlayIn(const platform::Rect& area) {
  const platform::SourceSize source = platform::SourceSizeOf(overlaySetup);
  overlaySetup.destination = FitFrame(area, static_cast<int32_t>(source.width),
                                      static_cast<int32_t>(source.height), frameFit, frameZoom);
  platform::UseNearestScaling(frameFit == FrameFit::kWholeFactor || windowScale > 1);
  overlayResult = platform::ConfigureOverlay(overlaySetup);
}

// Points the overlay's destination at the client window's area and hands the set-up over.
void AimOverlayAtClient(platform::WindowHandle client) {
  ConfigureOverlayIn(platform::ClientRectOnDesktop(client));
}

// The set-up's source fields for frames of width x height.
void DescribeSource(int32_t width, int32_t height) {
  const uint32_t mask = overlayCaps.scanLineAlignment;
  overlaySetup.length = kSetupLength;
  overlaySetup.sourceWidth = static_cast<uint32_t>(width) + 1;
  overlaySetup.sourceHeight = static_cast<uint32_t>(height) + 1;
  overlaySetup.source = {0, height, width, 0};
  overlaySetup.sourcePitch = (static_cast<uint32_t>(width) * 2 + mask) & ~mask;
  overlaySetup.sourceFormat = platform::FOURCC_R565;
}

// A rounded quotient of two positive sizes times a value, in 64 bits.
int32_t Scaled(int64_t value, int64_t numerator, int64_t denominator) {
  return static_cast<int32_t>((value * numerator * 2 + denominator) / (denominator * 2));
}

}  // namespace

bool fullScreenOverlay = false;
uint64_t hostWindowId = 0;
bool windowAtFrameSize = false;
FrameFit frameFit = FrameFit::kStretch;
int32_t frameZoom = 1;
int32_t windowScale = 1;
std::string windowTitle = "HWVIDEO DEMO";
std::string noWindowAdvice;
bool running = false;
platform::OverlayCaps overlayCaps;
platform::OverlaySetup overlaySetup;
platform::WindowHandle frameWindow = 0;
platform::WindowHandle clientWindow = 0;
uint32_t overlayResult = platform::HWVIDEO_DONE;
const std::string windowClassName = "DARIDUREZ";

void OpenDisplay(int32_t width, int32_t height) {
  platform::WhenDisplayIsLost(EndRunOnLostDisplay);
  if (!platform::StartMessageQueue()) {
    EndRunWithIoError(kNoMessageQueue, platform::WindowSystemError());
  }
  platform::RegisterWindowClass(windowClassName, WindowProcedure);
  const platform::FrameWindow windows =
      hostWindowId != 0
          ? platform::AttachFrameWindow(windowClassName, hostWindowId)
          : platform::CreateFrameWindow(windowClassName, windowTitle, fullScreenOverlay);
  frameWindow = windows.frame;
  clientWindow = windows.client;
  if (frameWindow == 0) EndRunWithoutWindow();

  overlayResult = platform::InitOverlay();
  if (overlayResult != platform::HWVIDEO_DONE) {
    ShowDisplayBox(HwvideoErrorName(overlayResult), "HWVIDEO Error", kInformationStyle);
  } else {
    RefuseFrameTheOverlayCannotShow(width, height);
  }
  overlayCaps = {};
  overlaySetup = {};
  if (QueryCapsWithFormatList() != platform::HWVIDEO_DONE) {
    ShowDisplayBox("Can not get overlay capabilities!", "HWVIDEO Demo", kInformationStyle);
  }
  SetScreenGeometry(width, height);
  SetupOverlay(width, height);
  running = true;
  displayActive = true;
}

int32_t WindowScaleFor(int32_t screenHeight) {
  return std::max(screenHeight / kLinesPerWindowScale, 1);
}

void SetupOverlay(int32_t width, int32_t height) {
  const platform::ScreenSize screen = platform::QueryScreenSize();
  const bool atFrameSize = hostWindowId == 0 && !fullScreenOverlay && windowAtFrameSize;
  windowScale = atFrameSize ? WindowScaleFor(screen.height) : 1;
  DescribeSource(width, height);
  if (overlayCaps.screenColourFormat == platform::FOURCC_LUT8) {
    ShowDisplayBox("Sorry, we can not handle LUT8 modes...", "Error!", platform::MB_OK);
  } else {
    overlaySetup.colourKey = kColourKey;
  }

  if (hostWindowId != 0) {
    AimOverlayAtClient(clientWindow);
  } else if (fullScreenOverlay) {
    ConfigureOverlayIn({0, 0, screen.width - 1, screen.height - 1});
  } else if (windowAtFrameSize) {
    platform::SetClientSize(frameWindow, width * windowScale, height * windowScale);
    AimOverlayAtClient(clientWindow);
  } else {
    platform::SetFrameWindowPosition(frameWindow, kWindowedX, kWindowedY, width + 1, height + 1);
    AimOverlayAtClient(clientWindow);
  }
  if (overlayResult != platform::HWVIDEO_DONE) {
    ShowDisplayBox(HwvideoErrorName(overlayResult), "Basic BP", kInformationStyle);
  }
}

void ResizeFrame(int32_t width, int32_t height) {
  RefuseFrameTheOverlayCannotShow(width, height);
  SetScreenGeometry(width, height);
  DescribeSource(width, height);
  AimOverlayAtClient(clientWindow);
  // A window grown past what the overlay can fill would stay black, or frozen on the last
  // frame, for the rest of the run.
  if (overlayResult == platform::HWVIDEO_ERROR_LOW_VRAM) {
    const platform::ScreenSize area = ClientAreaSize();
    EndRunForFramesNotShown(width, height,
                            "in a window of " + std::to_string(area.width) + " x " +
                                std::to_string(area.height) + " pixels");
  }
}

std::span<const uint32_t> OverlaySourceFormats() {
  // The list is ours only while the record still names it.
  const uint32_t* list = sourceFormats.data();
  if (list == nullptr || platform::BlockAtShortAddress(overlayCaps.sourceFormatList) != list) {
    return {};
  }
  return {list, std::min<std::size_t>(overlayCaps.sourceFormatCount, sourceFormats.size())};
}

platform::ScreenSize ClientAreaSize() {
  if (clientWindow == 0) return {};
  const platform::Rect client = platform::ClientRectOnDesktop(clientWindow);
  return {client.right - client.left + 1, client.top - client.bottom + 1};
}

platform::Rect FitFrame(const platform::Rect& area, int32_t width, int32_t height, FrameFit fit,
                        int32_t zoom) {
  const int64_t areaWidth = int64_t{area.right} - area.left + 1;
  const int64_t areaHeight = int64_t{area.top} - area.bottom + 1;
  if (fit == FrameFit::kStretch || width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) {
    return area;
  }
  int64_t shownWidth = int64_t{width} * zoom;
  int64_t shownHeight = int64_t{height} * zoom;
  if (fit == FrameFit::kKeepAspect) {
    // The side that fills the area first decides the scale: compare width / height ratios.
    if (areaWidth * height <= areaHeight * width) {
      shownWidth = areaWidth;
      shownHeight = Scaled(height, areaWidth, width);
    } else {
      shownHeight = areaHeight;
      shownWidth = Scaled(width, areaHeight, height);
    }
  }
  // Centred; with an odd leftover the extra pixel goes to the right and to the top.
  const int64_t left = area.left + (areaWidth - shownWidth) / 2;
  const int64_t bottom = area.bottom + (areaHeight - shownHeight) / 2;
  return {static_cast<int32_t>(left), static_cast<int32_t>(bottom),
          static_cast<int32_t>(left + shownWidth - 1),
          static_cast<int32_t>(bottom + shownHeight - 1)};
}

void CloseDisplay() {
  platform::CloseOverlay();
  platform::DestroyFrameWindow(frameWindow);
  frameWindow = 0;
  clientWindow = 0;
}

void EndByStopSignal() {
  platform::EndByStopSignal();
}

uint32_t WindowProcedure(platform::WindowHandle window, uint32_t message,
                         platform::MessageParam first, platform::MessageParam second) {
  switch (message) {
    case platform::WM_CREATE:
      running = true;
      return 0;
    case platform::WM_MOVE:
    case platform::WM_SIZE:
      AimOverlayAtClient(window);  // a failure here is not shown
      return platform::DefaultWindowProcedure(window, message, first, second);
    case platform::WM_CLOSE:
      platform::PostMessage(window, platform::WM_QUIT, 0, 0);
      running = false;
      return 0;
    case platform::WM_ERASEBACKGROUND:
      platform::PaintClientArea(window, overlaySetup.colourKey);
      return 0;  // the frame does not erase the area again
    case platform::WM_CHAR:
      HandleKeyMessage(first, second);
      return 0;
    case platform::WM_MOUSEMOVE:
    case platform::WM_BUTTON1DOWN:
      pointerUsed = true;
      return 0;
    default:  // WM_PAINT among them
      return platform::DefaultWindowProcedure(window, message, first, second);
  }
}

std::string HwvideoErrorName(uint32_t code) {
  switch (code) {
    case platform::HWVIDEO_DONE:
      return "HWVIDEO_DONE";
    case platform::HWVIDEO_ERROR:
      return "HWVIDEO_ERROR";
    case platform::HWVIDEO_ERROR_BACKGROUND:
      return "HWVIDEO_ERROR_BACKGROUND";
    case platform::HWVIDEO_ERROR_NO_HW:
      return "HWVIDEO_ERROR_NO_HW";
    case platform::HWVIDEO_ERROR_PARAMETER:
      return "HWVIDEO_ERROR_PARAMETER";
    case platform::HWVIDEO_ERROR_LOW_VRAM:
      return "HWVIDEO_ERROR_LOW_VRAM";
    case platform::HWVIDEO_ERROR_USED:
      return "HWVIDEO_ERROR_USED";
    default:
      return "unknown error!";
  }
}

}  // namespace zolt
