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
  const uint8_t pcCode = PcScanCodeOf(scanCode, extended);
  if (pcCode != 0) OnKey(pcCode, up, repeat);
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

uint8_t PcScanCodeOf(uint8_t windowsScanCode, bool extended) {
  if (!extended) return windowsScanCode < 0x80 ? windowsScanCode : 0;
  // The grey keys come after the prefix E0; they take the single codes the desktop gives
  // them, each where the key table finds it.
  struct GreyKey {
    uint8_t windows;
    uint8_t pc;
  };
  constexpr GreyKey kGreyKeys[] = {
      {0x1C, 0x60},  // keypad Enter
      {0x35, 0x61},  // keypad divide
      {0x4B, 0x62},  // Left
      {0x4D, 0x63},  // Right
      {0x48, 0x64},  // Up
      {0x50, 0x65},  // Down
      {0x52, 0x66},  // Insert
      {0x53, 0x67},  // Delete
      {0x47, 0x68},  // Home
      {0x4F, 0x69},  // End
      {0x49, 0x6A},  // Page Up
      {0x51, 0x6B},  // Page Down
      {0x1D, 0x6C},  // right Ctrl
      {0x38, 0x38},  // right Alt, as the left one
      {0x5B, 0x5B},  // left Windows key
      {0x5C, 0x5C},  // right Windows key
      {0x5D, 0x5D},  // menu key
  };
  for (const GreyKey& key : kGreyKeys) {
    if (key.windows == windowsScanCode) return key.pc;
  }
  return 0;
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
