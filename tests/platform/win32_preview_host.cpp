// A window for the screensaver's preview to run in, as the system's screensaver settings give
// one: it writes its handle (decimal) on a line of standard output, then takes commands, one a
// line, on standard input: "size W H" gives its client area that size, "children" writes a line
// "child CLASS WIDTH HEIGHT" for each window inside it and then "end", "close" destroys it and
// ends the program.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr UINT kResize = WM_APP + 1;
constexpr UINT kListChildren = WM_APP + 2;

BOOL CALLBACK WriteChild(HWND child, LPARAM) {
  wchar_t name[128] = {};
  GetClassNameW(child, name, 128);
  RECT area{};
  GetClientRect(child, &area);
  std::printf("child %ls %ld %ld\n", name, area.right, area.bottom);
  return TRUE;
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case kResize: {
      RECT outer{0, 0, static_cast<LONG>(first), static_cast<LONG>(second)};
      AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
      SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER);
      return 0;
    }
    case kListChildren:
      EnumChildWindows(window, WriteChild, 0);
      std::printf("end\n");
      std::fflush(stdout);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, first, second);
  }
}

void ReadCommands(HWND window) {
  char line[128];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    int width = 0;
    int height = 0;
    if (std::sscanf(line, "size %d %d", &width, &height) == 2) {
      PostMessageW(window, kResize, static_cast<WPARAM>(width), height);
    } else if (std::strncmp(line, "children", 8) == 0) {
      PostMessageW(window, kListChildren, 0, 0);
    } else if (std::strncmp(line, "close", 5) == 0) {
      break;
    }
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace

int main() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HostProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = L"preview host";
  RegisterClassW(&windowClass);
  RECT outer{0, 0, 320, 240};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = CreateWindowW(L"preview host", L"preview host", WS_OVERLAPPEDWINDOW, 40, 40,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  std::fflush(stdout);
  std::thread(ReadCommands, window).detach();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
