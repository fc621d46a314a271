// The frame window on Win32: one window class whose procedure turns the window's messages into
// the reports of win32_native.h, the frame drawn with StretchDIBits from RGB565 rows.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/win32/win32_native.h"

namespace zolt::platform::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"zolt frame window";
// A windowed frame starts at this client size and is placed and sized by the program.
constexpr int kFirstWidth = 640;
constexpr int kFirstHeight = 480;
// A screensaver ends on a pointer move of more than this many pixels from where the pointer
// first was, so that a shaking desk does not end it.
constexpr int kPointerSlack = 4;

struct WindowState {
  bool started = false;
  std::string error;
  HWND window = nullptr;
  HWND parent = nullptr;  // the window of another program that a child window lies in
  bool fillsDesktop = false;
  bool opening = false;  // the messages sent while the window is made report nothing
  bool pointerWanted = true;
  bool endOnInput = false;
  bool pointerKnown = false;
  POINT firstPointer{};
  RECT windowedPlace{};  // where a window that was switched to full screen goes back to
};

WindowState state;

void NoteError(const char* what) {
  const DWORD code = GetLastError();
  state.error = std::string(what) + ": " + std::system_category().message(static_cast<int>(code));
}

RECT VirtualScreen() {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool PointerHidden() {
  return !state.pointerWanted && (state.fillsDesktop || state.parent != nullptr);
}

// Covers the whole desktop without borders, or gives the window its borders back at its last
// windowed place.
void CoverDesktop(bool cover) {
  if (cover == state.fillsDesktop || state.window == nullptr || state.parent != nullptr) return;
  if (cover) {
    GetWindowRect(state.window, &state.windowedPlace);
    const RECT screen = VirtualScreen();
    SetWindowLongPtrW(state.window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(state.window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    const RECT& place = state.windowedPlace;
    SetWindowLongPtrW(state.window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowPos(state.window, HWND_NOTOPMOST, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
  state.fillsDesktop = cover;
}

// F11 and Alt+Return switch the program's own window between the whole desktop and a window.
bool SwitchesFullScreen(WPARAM key, LPARAM flags) {
  const bool alt = (flags & (1 << 29)) != 0;
  return key == VK_F11 || (key == VK_RETURN && alt);
}

void OnKeyMessage(UINT message, WPARAM key, LPARAM flags) {
  const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  const bool repeat = !up && (flags & (1 << 30)) != 0;
  if (state.endOnInput) {
    if (!up) OnCloseRequested();
    return;
  }
  if (!up && !repeat && state.parent == nullptr && SwitchesFullScreen(key, flags)) {
    CoverDesktop(!state.fillsDesktop);
  }
  const auto scanCode = static_cast<uint8_t>((flags >> 16) & 0xFF);
  const bool extended = (flags & (1 << 24)) != 0;
  const uint32_t usage = UsageOfWindowsKey(scanCode, extended);
  if (usage != 0) OnKey(usage, up, repeat);
}

void OnPointerMove(LPARAM where) {
  if (!state.endOnInput) return;
  const POINT now{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (!state.pointerKnown) {
    state.firstPointer = now;
    state.pointerKnown = true;
    return;
  }
  if (std::abs(now.x - state.firstPointer.x) > kPointerSlack ||
      std::abs(now.y - state.firstPointer.y) > kPointerSlack) {
    OnCloseRequested();
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM first, LPARAM second) {
  if (window != state.window || state.opening)
    return DefWindowProcW(window, message, first, second);
  switch (message) {
    case WM_MOVE:
      OnMoved();
      return 0;
    case WM_SIZE:
      OnResized(LOWORD(second), HIWORD(second));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the frame and its background are drawn whole on each paint
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      OnExposed();
      return 0;
    }
    case WM_CLOSE:
      OnCloseRequested();
      return 0;
    case WM_DESTROY:
      // A child window goes with the window it lies in.
      if (state.parent != nullptr) OnCloseRequested();
      state.window = nullptr;
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      OnKeyMessage(message, first, second);
      // Alt+F4 still closes the window through the system's own handling.
      if (message == WM_SYSKEYDOWN && first == VK_F4) break;
      return 0;
    case WM_MOUSEMOVE:
      OnPointerMove(second);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (state.endOnInput) OnCloseRequested();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(second) == HTCLIENT && PointerHidden()) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SYSCOMMAND:
      // A running screensaver is not started again, and the screen stays on while it runs.
      if (state.endOnInput &&
          ((first & 0xFFF0) == SC_SCREENSAVE || (first & 0xFFF0) == SC_MONITORPOWER)) {
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, first, second);
}

// Takes the window just made; false when there is none.
bool Adopt(HWND window) {
  state.opening = false;
  if (window == nullptr) {
    NoteError("no window could be created");
    state.parent = nullptr;
    state.fillsDesktop = false;
    return false;
  }
  state.window = window;
  state.pointerKnown = false;
  return true;
}

RECT ClientOnScreen() {
  RECT client{};
  if (state.window == nullptr) return client;
  GetClientRect(state.window, &client);
  MapWindowPoints(state.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

Box OnDesktop(const RECT& rect) {
  const RECT screen = VirtualScreen();
  return {rect.left - screen.left, rect.top - screen.top, rect.right - rect.left,
          rect.bottom - rect.top};
}

// A child window keeps the size of the window it lies in, which tells it of no change.
void FollowParent() {
  if (state.parent == nullptr || state.window == nullptr) return;
  if (!IsWindow(state.parent)) {
    OnCloseRequested();
    return;
  }
  RECT parent{};
  RECT own{};
  GetClientRect(state.parent, &parent);
  GetClientRect(state.window, &own);
  if (parent.right != own.right || parent.bottom != own.bottom) {
    MoveWindow(state.window, 0, 0, parent.right, parent.bottom, TRUE);
  }
}

void FillOutside(HDC device, const RECT& client, const RECT& inside, uint32_t rgb) {
  HBRUSH brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  const RECT bars[] = {{client.left, client.top, client.right, inside.top},
                       {client.left, inside.bottom, client.right, client.bottom},
                       {client.left, inside.top, inside.left, inside.bottom},
                       {inside.right, inside.top, client.right, inside.bottom}};
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(device, &bar, brush);
  }
  DeleteObject(brush);
}

// The DIB header of an RGB565 frame: 16 bits with the masks of its three fields, rows from the
// top down (a negative height).
struct Rgb565Info {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

}  // namespace

bool StartWindowSystem() {
  if (state.started) return true;
  // Sizes in the screen's own pixels: on a scaled desktop Windows would otherwise draw the
  // window's frames enlarged and smoothed, and no zoom would stay crisp.
  SetProcessDPIAware();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0) {
    NoteError("the window class could not be registered");
    return false;
  }
  state.started = true;
  return true;
}

std::string LastError() {
  return state.error.empty() ? "unknown window system error" : state.error;
}

bool OpenWindow(const std::string& title, bool fillScreen) {
  if (!state.started) return false;
  state.opening = true;
  state.parent = nullptr;
  const std::wstring wideTitle = Wide(title);
  HWND window = nullptr;
  if (fillScreen) {
    const RECT screen = VirtualScreen();
    window = CreateWindowExW(0, kWindowClass, wideTitle.c_str(), WS_POPUP, screen.left, screen.top,
                             screen.right - screen.left, screen.bottom - screen.top, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    // A window switched back from the whole desktop gets the first size of a window.
    state.windowedPlace = {screen.left + 32, screen.top + 32, screen.left + 32 + kFirstWidth,
                           screen.top + 32 + kFirstHeight};
  } else {
    RECT outer{0, 0, kFirstWidth, kFirstHeight};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, kWindowClass, wideTitle.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  state.fillsDesktop = fillScreen;
  if (!Adopt(window)) return false;
  state.opening = true;
  ShowWindow(window, SW_SHOW);
  if (fillScreen) SetForegroundWindow(window);
  state.opening = false;
  return true;
}

bool OpenChildWindow(uint64_t parent) {
  if (!state.started) return false;
  const HWND host = reinterpret_cast<HWND>(static_cast<uintptr_t>(parent));
  if (!IsWindow(host)) {
    state.error = "there is no window " + std::to_string(parent);
    return false;
  }
  RECT area{};
  GetClientRect(host, &area);
  state.opening = true;
  state.parent = host;
  state.fillsDesktop = false;
  HWND window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                                area.bottom, host, nullptr, GetModuleHandleW(nullptr), nullptr);
  return Adopt(window);
}

void CloseWindow() {
  HWND window = state.window;
  state.window = nullptr;  // its last messages report nothing
  if (window != nullptr) DestroyWindow(window);
  state.parent = nullptr;
  state.fillsDesktop = false;
}

void PumpEvents() {
  FollowParent();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

uint64_t NativeHandle() {
  return reinterpret_cast<uintptr_t>(state.window);
}

Box DesktopBox() {
  const RECT screen = VirtualScreen();
  return {0, 0, screen.right - screen.left, screen.bottom - screen.top};
}

Box ClientBox() {
  return OnDesktop(ClientOnScreen());
}

void PlaceWindow(const Box& outer) {
  if (state.window == nullptr || state.parent != nullptr) return;
  const RECT screen = VirtualScreen();
  SetWindowPos(state.window, HWND_TOP, screen.left + outer.x, screen.top + outer.y, outer.width,
               outer.height, SWP_SHOWWINDOW);
}

void SetClientSize(int32_t width, int32_t height) {
  if (state.window == nullptr || state.parent != nullptr) return;
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLongPtrW(state.window, GWL_STYLE)), FALSE);
  SetWindowPos(state.window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER);
}

void ShowPointer(bool show) {
  state.pointerWanted = show;
  if (state.window == nullptr) return;
  POINT where{};
  GetCursorPos(&where);
  if (WindowFromPoint(where) == state.window)
    SetCursor(PointerHidden() ? nullptr : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

void EndOnInput(bool end) {
  state.endOnInput = end;
  state.pointerKnown = false;
}

void DrawFrame(const FrameView& frame, const Box& destination, uint32_t background, bool nearest) {
  if (state.window == nullptr) return;
  HDC device = GetDC(state.window);
  if (device == nullptr) return;
  RECT client{};
  GetClientRect(state.window, &client);
  const RECT inside{destination.x, destination.y, destination.x + destination.width,
                    destination.y + destination.height};
  const bool showsFrame = frame.pixels != nullptr && frame.width > 0 && frame.height > 0;
  FillOutside(device, client, showsFrame ? inside : RECT{0, 0, 0, 0}, background);
  if (showsFrame) {
    Rgb565Info info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = frame.pitch / 2;
    info.header.biHeight = -frame.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    // Repeated pixels for a whole-factor zoom; otherwise averaged, as the desktop scales.
    SetStretchBltMode(device, nearest ? COLORONCOLOR : HALFTONE);
    SetBrushOrgEx(device, 0, 0, nullptr);
    StretchDIBits(device, destination.x, destination.y, destination.width, destination.height, 0, 0,
                  frame.width, frame.height, frame.pixels,
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  }
  ReleaseDC(state.window, device);
}

namespace {

// A key as Windows names it: the scan code it gives (set 1) and whether that code comes after
// the prefix E0, with the key's USB HID usage.
struct WindowsKey {
  uint8_t scanCode;
  bool extended;
  uint16_t usage;
};

constexpr WindowsKey kWindowsKeys[] = {
    {0x01, false, 0x29},
    {0x02, false, 0x1E},
    {0x03, false, 0x1F},
    {0x04, false, 0x20},
    {0x05, false, 0x21},
    {0x06, false, 0x22},
    {0x07, false, 0x23},
    {0x08, false, 0x24},
    {0x09, false, 0x25},
    {0x0A, false, 0x26},
    {0x0B, false, 0x27},
    {0x0C, false, 0x2D},
    {0x0D, false, 0x2E},
    {0x0E, false, 0x2A},
    {0x0F, false, 0x2B},
    {0x10, false, 0x14},
    {0x11, false, 0x1A},
    {0x12, false, 0x08},
    {0x13, false, 0x15},
    {0x14, false, 0x17},
    {0x15, false, 0x1C},
    {0x16, false, 0x18},
    {0x17, false, 0x0C},
    {0x18, false, 0x12},
    {0x19, false, 0x13},
    {0x1A, false, 0x2F},
    {0x1B, false, 0x30},
    {0x1C, false, 0x28},
    {0x1D, false, 0xE0},
    {0x1E, false, 0x04},
    {0x1F, false, 0x16},
    {0x20, false, 0x07},
    {0x21, false, 0x09},
    {0x22, false, 0x0A},
    {0x23, false, 0x0B},
    {0x24, false, 0x0D},
    {0x25, false, 0x0E},
    {0x26, false, 0x0F},
    {0x27, false, 0x33},
    {0x28, false, 0x34},
    {0x29, false, 0x35},
    {0x2A, false, 0xE1},
    {0x2B, false, 0x31},
    {0x2C, false, 0x1D},
    {0x2D, false, 0x1B},
    {0x2E, false, 0x06},
    {0x2F, false, 0x19},
    {0x30, false, 0x05},
    {0x31, false, 0x11},
    {0x32, false, 0x10},
    {0x33, false, 0x36},
    {0x34, false, 0x37},
    {0x35, false, 0x38},
    {0x36, false, 0xE5},
    {0x37, false, 0x55},
    {0x38, false, 0xE2},
    {0x39, false, 0x2C},
    {0x3A, false, 0x39},
    {0x3B, false, 0x3A},
    {0x3C, false, 0x3B},
    {0x3D, false, 0x3C},
    {0x3E, false, 0x3D},
    {0x3F, false, 0x3E},
    {0x40, false, 0x3F},
    {0x41, false, 0x40},
    {0x42, false, 0x41},
    {0x43, false, 0x42},
    {0x44, false, 0x43},
    {0x45, false, 0x48},  // Pause, which gives the code that Num Lock gives after E0
    {0x46, false, 0x47},
    {0x47, false, 0x5F},
    {0x48, false, 0x60},
    {0x49, false, 0x61},
    {0x4A, false, 0x56},
    {0x4B, false, 0x5C},
    {0x4C, false, 0x5D},
    {0x4D, false, 0x5E},
    {0x4E, false, 0x57},
    {0x4F, false, 0x59},
    {0x50, false, 0x5A},
    {0x51, false, 0x5B},
    {0x52, false, 0x62},
    {0x53, false, 0x63},
    {0x54, false, 0x46},  // Alt+Print Screen
    {0x56, false, 0x64},
    {0x57, false, 0x44},
    {0x58, false, 0x45},
    // The grey keys and the others after E0.
    {0x1C, true, 0x58},  // keypad Enter
    {0x1D, true, 0xE4},  // right Ctrl
    {0x35, true, 0x54},  // keypad divide
    {0x37, true, 0x46},  // Print Screen
    {0x38, true, 0xE6},  // right Alt
    {0x45, true, 0x53},  // Num Lock
    {0x47, true, 0x4A},  // Home
    {0x48, true, 0x52},  // Up
    {0x49, true, 0x4B},  // Page Up
    {0x4B, true, 0x50},  // Left
    {0x4D, true, 0x4F},  // Right
    {0x4F, true, 0x4D},  // End
    {0x50, true, 0x51},  // Down
    {0x51, true, 0x4E},  // Page Down
    {0x52, true, 0x49},  // Insert
    {0x53, true, 0x4C},  // Delete
    {0x5B, true, 0xE3},  // left Windows key
    {0x5C, true, 0xE7},  // right Windows key
    {0x5D, true, 0x65},  // menu key
};

}  // namespace

uint32_t UsageOfWindowsKey(uint8_t scanCode, bool extended) {
  for (const WindowsKey& key : kWindowsKeys) {
    if (key.scanCode == scanCode && key.extended == extended) return key.usage;
  }
  return 0;
}

bool WindowsKeyOfUsage(uint32_t usage, uint8_t& scanCode, bool& extended) {
  for (const WindowsKey& key : kWindowsKeys) {
    if (key.usage == usage) {
      scanCode = key.scanCode;
      extended = key.extended;
      return true;
    }
  }
  return false;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace zolt::platform::win32
