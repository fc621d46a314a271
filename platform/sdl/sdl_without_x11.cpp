// The X11 calls of the SDL back end where the library is built without X11: SDL alone then
// sizes the windows, and no host window, lost connection or server-side scaling is watched.
#include "platform/window.h"
#include "platform/x11/x11_server_scale.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::x11 {

XWindowRef XWindowOf(SDL_Window* /*window*/) {
  return {};
}
ForeignAttach AttachForeignFrame(uint64_t /*id*/) {
  return ForeignAttach::kNotHere;
}
bool ForeignFrameAttached() {
  return false;
}
void ReleaseForeignFrame() {}
void TakeForeignFrameEvents() {}
XWindowRef ForeignFrameWindow() {
  return {};
}
ScreenSize ForeignFrameScreenSize() {
  return {};
}
TopDownRect ForeignFramePlace() {
  return {};
}
int ForeignFrameScreenDepth() {
  return 0;
}
void ShowPointerOverForeignFrame(bool /*show*/) {}
bool OwnConnectionAnswers() {
  return false;
}

void WatchConnection() {}
void CoverScreenWithoutWindowManager(SDL_Window* /*window*/) {}
FullScreenWay PrepareFullScreen(SDL_Window* /*window*/) {
  return FullScreenWay::kSdl;
}
void LeaveFullScreen(SDL_Window* /*window*/) {}
void FollowForeignWindow(SDL_Window* /*window*/) {}
void WatchHostWindow(SDL_Window* /*window*/) {}
bool TakeHostWindowLoss() {
  return false;
}
void ForgetHostWindow() {}
bool WindowExists(uint64_t /*id*/) {
  return true;
}
uint64_t RootWindowId() {
  return 0;
}
void CloseOwnConnection() {}
void DescribeServerOffer(SDL_Window* /*window*/, DisplayOffer& /*offer*/) {}
bool WindowHasPalette(SDL_Window* /*window*/) {
  return false;
}

bool OpenServerScaling(const XWindowRef& /*target*/) {
  return false;
}
void CloseServerScaling() {}
bool ServerScales(int /*width*/, int /*height*/, const SDL_Rect& /*destination*/,
                  int /*windowWidth*/, int /*windowHeight*/, ScaleFilter /*filter*/) {
  return false;
}
bool ProgramScales() {
  return false;
}
bool ShowScaledByServer(const uint16_t* /*pixels*/, int /*width*/, int /*height*/,
                        std::ptrdiff_t /*pitch*/, const SDL_Rect& /*destination*/,
                        int /*windowWidth*/, int /*windowHeight*/, uint32_t /*background*/,
                        ScaleFilter /*filter*/) {
  return false;
}
bool ShowScaledByProgram(const uint16_t* /*pixels*/, int /*width*/, int /*height*/,
                         std::ptrdiff_t /*pitch*/, const SDL_Rect& /*destination*/,
                         int /*windowWidth*/, int /*windowHeight*/, uint32_t /*background*/,
                         ScaleFilter /*filter*/) {
  return false;
}
bool ShowFrameAgain(int /*width*/, int /*height*/, const SDL_Rect& /*destination*/,
                    int /*windowWidth*/, int /*windowHeight*/, uint32_t /*background*/) {
  return false;
}
void WaitForServer() {}
void DropProgramScaling() {}
void DropServerScaling() {}
uint64_t ServerScaledFrames() {
  return 0;
}
uint64_t FramesSentInParts() {
  return 0;
}

bool ReadWindowPixels(std::vector<uint8_t>& /*pixels*/) {
  return false;
}

}  // namespace zolt::platform::x11

namespace zolt::platform {

// Without X11 no lost connection to a display is seen; the handler is never called.
void WhenDisplayIsLost(DisplayLostFunction /*handler*/) {}

}  // namespace zolt::platform
