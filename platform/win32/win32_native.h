// The Windows back end in two halves that never meet in one file: windows.h names its own
// macros as the platform layer names its constants (WM_PAINT, MB_OK, PeekMessage, ...), so the
// files that include windows.h (win32_window.cpp, win32_os.cpp, win32_box.cpp) speak to the
// contract's side (win32_back_end.cpp) only through the plain types of this header.
#pragma once

#include <cstdint>
#include <string>

namespace zolt::platform::win32 {

// A rectangle of the desktop with rows counted downwards from the top edge of all the
// monitors together (the virtual screen), its origin at their top left corner.
struct Box {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// ---- What the window reports, implemented by the contract's side ----

void OnMoved();
void OnResized(int32_t width, int32_t height);
void OnExposed();
void OnCloseRequested();
void OnKey(uint32_t usage, bool keyUp, bool repeat);  // by the key's USB HID usage

// ---- The window (win32_window.cpp) ----

// Registers the window class; false when the system refused it (LastError says why).
bool StartWindowSystem();
std::string LastError();
// A visible, sizeable top-level window, or a borderless one over the whole desktop.
bool OpenWindow(const std::string& title, bool fillScreen);
// A child window that covers the client area of the window `parent` of another program and
// follows its size; a close request when that window goes.
bool OpenChildWindow(uint64_t parent);
void CloseWindow();
// Hands every waiting window message to the window's procedure. Never waits.
void PumpEvents();
// The native handle of the open window, 0 for none.
uint64_t NativeHandle();

// The whole desktop, and the client area and the outer edges of the window on it.
Box DesktopBox();
Box ClientBox();
// Puts the window's outer edges at `outer` and raises it.
void PlaceWindow(const Box& outer);
void SetClientSize(int32_t width, int32_t height);

// Shows or hides the pointer over a window that fills the desktop or is a child window.
void ShowPointer(bool show);
// From now on any key, a click or a pointer move of more than a few pixels asks to close the
// window instead of reaching the program: the way a screensaver ends.
void EndOnInput(bool end);

// An RGB565 frame for the window: width x height pixels, rows `pitch` bytes apart (a multiple
// of 4), drawn scaled into `destination` (in the window's client area), the rest of the client
// area filled with `background` (0xRRGGBB). Pixels that repeat (nearest) or smooth.
struct FrameView {
  const uint16_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};
void DrawFrame(const FrameView& frame, const Box& destination, uint32_t background, bool nearest);

// The USB HID usage of a key by the scan code Windows gives it and its extended flag (a code
// that comes after the prefix E0); 0 for a key without one. And the other way round: false
// for a usage that no key of Windows gives.
uint32_t UsageOfWindowsKey(uint8_t scanCode, bool extended);
bool WindowsKeyOfUsage(uint32_t usage, uint8_t& scanCode, bool& extended);

// ---- The modal box (win32_box.cpp) ----

enum class BoxButtons { kOk, kOkCancel, kRetryCancel, kAbortRetryIgnore, kYesNo, kYesNoCancel };
enum class BoxIcon { kNone, kQuestion, kWarning, kInformation, kError };
enum class BoxAnswer { kNone, kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo };
// Shows the box owned by the open window (lines separated by LF) and waits for its answer;
// kNone when no box could be shown.
BoxAnswer ShowBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                  BoxIcon icon);

// Texts between the program's UTF-8 and the system's UTF-16.
std::wstring Wide(const std::string& text);

}  // namespace zolt::platform::win32
