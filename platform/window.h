// The window system as the display needs it: the program's message queue, one frame window
// with a client window whose procedure receives the messages below, the screen size, the
// client area's place on the desktop and a fill of the client area. A back end supplies the
// operations at the end; the message codes and parameters are the ones the display expects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

namespace zolt::platform {

// The two 32-bit parameters that come with a message.
using MessageParam = uint32_t;
// The procedure of the client window: window, message code, first and second parameter.
using WindowProcedureFunction = uint32_t (*)(WindowHandle, uint32_t, MessageParam, MessageParam);

// Message codes.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_MOVE = 0x0006;
constexpr uint32_t WM_SIZE = 0x0007;
constexpr uint32_t WM_PAINT = 0x0023;
constexpr uint32_t WM_CLOSE = 0x0029;
constexpr uint32_t WM_QUIT = 0x002A;
constexpr uint32_t WM_ERASEBACKGROUND = 0x004F;
constexpr uint32_t WM_CHAR = 0x007A;
// The pointer moved over the client window, or a button was pressed over it; the first
// parameter holds the pointer's place in the client area, x in the low 16 bits, y in the high
// ones (counted from the top left corner).
constexpr uint32_t WM_MOUSEMOVE = 0x0070;
constexpr uint32_t WM_BUTTON1DOWN = 0x0071;

// Flags in the low 16 bits of a WM_CHAR message's first parameter.
constexpr uint32_t KC_SCANCODE = 0x0004;  // the scan code fields are valid
constexpr uint32_t KC_PREVDOWN = 0x0008;  // the key was already down: an automatic repeat
constexpr uint32_t KC_KEYUP = 0x0040;

// One message taken from the queue.
struct Message {
  WindowHandle window = 0;  // the window it is for
  uint32_t code = 0;        // what happened: WM_PAINT, WM_CHAR, WM_CLOSE, ...
  MessageParam first = 0;   // the code's first parameter
  MessageParam second = 0;  // its second parameter
};

// A rectangle of the desktop with y counted upwards from the bottom edge of the screen. All
// four edges belong to it: a whole 1024 x 768 screen is (0, 0, 1023, 767).
struct Rect {
  int32_t left = 0;    // the leftmost column
  int32_t bottom = 0;  // the lowest row
  int32_t right = 0;   // the rightmost column
  int32_t top = 0;     // the highest row
};

// The size of the screen in pixels.
struct ScreenSize {
  int32_t width = 0;   // in pixels
  int32_t height = 0;  // in pixels
};

// The two windows of a frame window; both 0 when none could be created.
struct FrameWindow {
  WindowHandle frame = 0;   // the outer window, with its title and border
  WindowHandle client = 0;  // the window inside it that is drawn in and gets the keys
};

// The key message for a PC scan code (set 1): the scan code lies in bits 24 to 31 of the
// first parameter and in bits 8 to 15 of the second, the repeat count of 1 in bits 16 to 23.
constexpr Message KeyMessage(WindowHandle window, uint8_t scanCode, bool keyUp, bool repeat) {
  const uint32_t flags = KC_SCANCODE | (keyUp ? KC_KEYUP : 0) | (repeat ? KC_PREVDOWN : 0);
  return {window, WM_CHAR, flags | (1u << 16) | (uint32_t{scanCode} << 24),
          uint32_t{scanCode} << 8};
}

// What the program does when its connection to the window system breaks; it does not return.
using DisplayLostFunction = void (*)();

// Remembers the function to call if the window system goes away under the running program.
void WhenDisplayIsLost(DisplayLostFunction handler);
// Starts the window system for the program and creates its message queue; false when no
// queue can be had.
bool StartMessageQueue();
// Text of the window system's last failure, for the one line the program writes about it.
std::string WindowSystemError();
// Remembers the procedure of the client windows of the named class.
void RegisterWindowClass(const std::string& className, WindowProcedureFunction procedure);
// Creates the visible, sizeable frame window with the title and a client window of the
// class; fillScreen makes it cover the whole screen. The client's procedure receives
// WM_CREATE before this returns.
FrameWindow CreateFrameWindow(const std::string& className, const std::string& title,
                              bool fillScreen);
// Makes an existing window of another program (a window id of the window system) the frame
// window and its client, for the class's procedure, which receives WM_CREATE before this
// returns. The window keeps its place and size; both 0 when there is no such window.
FrameWindow AttachFrameWindow(const std::string& className, uint64_t nativeWindow);
// The window id of the screen's root window, 0 when none is known.
uint64_t RootWindowId();
// True when windows of other programs (a root window, a window id) can be drawn into here:
// on the desktop they are X windows, out of reach without an X display.
bool ForeignWindowsReachable();
// Destroys the frame window and its client, showing the system's pointer again; a window of
// another program is only let go.
void DestroyFrameWindow(WindowHandle frame);
// Takes the oldest waiting message off the queue; false when none is waiting. Never waits.
bool PeekMessage(Message& message);
// Hands the message to its window's procedure and returns what that returned.
uint32_t DispatchMessage(const Message& message);
// Puts a message at the end of the queue.
void PostMessage(WindowHandle window, uint32_t code, MessageParam first, MessageParam second);
// What the window system does with a message that the procedure does not handle itself.
uint32_t DefaultWindowProcedure(WindowHandle window, uint32_t code, MessageParam first,
                                MessageParam second);
ScreenSize QueryScreenSize();
// Gives the frame window its lower left corner at (x, y) on the desktop and the size
// cx x cy, borders and title included, and puts it in front of all others.
void SetFrameWindowPosition(WindowHandle frame, int32_t x, int32_t y, int32_t cx, int32_t cy);
// Gives the client area the size width x height without moving the window.
void SetClientSize(WindowHandle frame, int32_t width, int32_t height);
// The client window's area on the desktop.
Rect ClientRectOnDesktop(WindowHandle client);
// Fills the client window's area with the colour 0xRRGGBB.
void PaintClientArea(WindowHandle client, uint32_t rgb);

// Shows or hides the system's mouse pointer while it is over the program's frame window; a
// back end may keep it over a window that neither fills the screen nor belongs to another
// program. F11 and Alt+Return switch a window of the program's own between full screen and a
// window.
void ShowSystemPointer(bool show);

}  // namespace zolt::platform
