// The system's services for the rain's Windows programs (platform/win32/saver.h).
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/saver.h"
#include "platform/win32/win32_native.h"

namespace zolt::platform::win32 {

namespace {

// Keeps a program's settings under the user's registry hive, unpacks the files carried as
// resources in the executable, and asks for settings in a modal dialog. Text is UTF-8 at the
// interface, and Narrow and Wide convert it around the system's UTF-16 calls. ShowSettingsDialog
// keeps the dialog's state on its own stack and publishes it through openDialog, where the window
// procedure finds it. The procedure sets flags there, and the message loop in ShowSettingsDialog
// reads them and takes the window down. That one shared pointer allows a single dialog at a time.
constexpr wchar_t kDialogClass[] = L"zolt settings dialog";
// Row n's box gets id 100 + n, clear of IDOK (1) and IDCANCEL (2), so its notifications are not
// taken for a button.
constexpr int kFirstFieldId = 100;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 260;
constexpr int kFieldWidth = 160;
constexpr int kRowHeight = 30;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kListHeight = 200;  // a drop-down list's room when open

// The first conversion measures and the second writes. The length is passed explicitly, so no
// terminator is counted; empty text returns early because the system call rejects a length of
// zero.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

std::wstring KeyOf(const std::string& program) {
  return L"Software\\" + Wide(program);
}

// ---- Resources ----

struct Resource {
  std::string path;
  std::string bytes;
};

// EnumResourceNamesW calls this for each name, with found carrying the caller's vector. TRUE
// continues the enumeration, so a resource that cannot be loaded is skipped without ending it.
BOOL CALLBACK CollectResource(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR found) {
  // A numbered resource holds its number in the pointer itself, so it has to be turned away before
  // Narrow reads the name as text.
  if (IS_INTRESOURCE(name)) return TRUE;  // only named resources are files
  HRSRC place = FindResourceW(module, name, type);
  HGLOBAL loaded = place != nullptr ? LoadResource(module, place) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return TRUE;
  std::string path = Narrow(name);
  // Changes ASCII letters alone, so DATA/A.BIN becomes data/a.bin and the bytes of other UTF-8
  // characters stay as they are.
  for (char& c : path) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  reinterpret_cast<std::vector<Resource>*>(found)->push_back(
      {path, std::string(static_cast<const char*>(bytes), SizeofResource(module, place))});
  return TRUE;
}

// Binary mode keeps line ends unchanged for the comparison with a resource. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- The settings dialog ----

struct Dialog {
  // The caller's list, overwritten once the check has accepted the new values.
  std::vector<DialogField>* fields = nullptr;
  DialogCheck check = nullptr;
  // boxes[i] shows (*fields)[i]; TryToSave relies on the same order.
  std::vector<HWND> boxes;
  bool done = false;
  bool saved = false;
};

// Null except while ShowSettingsDialog has its controls up, so messages sent during the window's
// creation and destruction find no dialog.
Dialog* openDialog = nullptr;

std::string TextOf(HWND box) {
  const int length = GetWindowTextLengthW(box);
  // The length leaves out the terminator that GetWindowTextW writes: "abc" needs room for 4 and is
  // then cut back to 3.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(box, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return Narrow(text);
}

// The value a field's box shows: the choice picked in a list, or the text typed.
std::string ValueOf(HWND box, const DialogField& field) {
  if (field.typed) return TextOf(box);
  // With nothing picked this is CB_ERR (-1), and the field keeps its old value. The index fits
  // choices because AddField adds them in order to an unsorted list.
  const LRESULT picked = SendMessageW(box, CB_GETCURSEL, 0, 0);
  return picked >= 0 && static_cast<std::size_t>(picked) < field.choices.size()
             ? field.choices[static_cast<std::size_t>(picked)]
             : field.value;
}

void TryToSave(HWND window) {
  Dialog& dialog = *openDialog;
  // Works on a copy, so values that the check refuses leave the caller's fields untouched and the
  // dialog open.
  std::vector<DialogField> chosen = *dialog.fields;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    chosen[i].value = ValueOf(dialog.boxes[i], chosen[i]);
  const std::string problem = dialog.check != nullptr ? dialog.check(chosen) : "";
  if (!problem.empty()) {
    MessageBoxW(window, Wide(problem).c_str(), L"Settings", MB_OK | MB_ICONWARNING);
    return;
  }
  *dialog.fields = chosen;
  dialog.saved = true;
  dialog.done = true;
}

LRESULT CALLBACK DialogProcedure(HWND window, UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case WM_COMMAND:
      if (openDialog == nullptr) break;
      if (LOWORD(first) == IDOK) TryToSave(window);
      if (LOWORD(first) == IDCANCEL) openDialog->done = true;
      return 0;
    // IsDialogMessageW asks for the default button this way; the answer lets Enter in a field act
    // as OK.
    case DM_GETDEFID:
      return MAKELONG(IDOK, DC_HASDEFID);
    case WM_CLOSE:
      // Returning without DefWindowProcW keeps the window alive until ShowSettingsDialog leaves
      // its loop and destroys it.
      if (openDialog != nullptr) openDialog->done = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, first, second);
}

HWND AddControl(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, int x,
                int y, int width, int height, int id) {
  HWND control = CreateWindowExW(0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               TRUE);
  return control;
}

HWND AddField(HWND window, const DialogField& field, int row) {
  const int y = kMargin + row * kRowHeight;
  AddControl(window, L"STATIC", Wide(field.label), SS_LEFT, kMargin, y + 4, kLabelWidth, 20, -1);
  const DWORD kind = field.typed ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
  // A combo box's height includes its opened list, hence kListHeight and not the row's height.
  HWND box = AddControl(window, L"COMBOBOX", L"", kind | WS_TABSTOP | WS_VSCROLL,
                        kMargin + kLabelWidth, y, kFieldWidth, kListHeight, kFirstFieldId + row);
  for (const std::string& choice : field.choices) {
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(choice).c_str()));
  }
  const std::wstring value = Wide(field.value);
  // Starting at -1 searches the whole list, for an entry equal to the value apart from case.
  const LRESULT index = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(value.c_str()));
  if (index != CB_ERR) {
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  } else if (field.typed) {
    SetWindowTextW(box, value.c_str());
  } else {
    // A value missing from a fixed list shows the first choice, which OK then saves.
    SendMessageW(box, CB_SETCURSEL, 0, 0);
  }
  return box;
}

bool RegisterDialogClass() {
  // A class name can be registered once per module, so the first call's result is kept for later
  // dialogs.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DialogProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kDialogClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

}  // namespace

std::string LocalDataFolder(const std::string& name) {
  PWSTR base = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &base))) {
    return {};
  }
  std::filesystem::path folder = std::filesystem::path(base) / Wide(name);
  CoTaskMemFree(base);
  // The error code keeps create_directories from throwing; the path is returned even if the folder
  // could not be made.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return Narrow(folder.wstring());
}

bool UnpackDataResources(const std::string& folder, std::string& problem) {
  std::vector<Resource> resources;
  EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(10) /* RT_RCDATA */, CollectResource,
                     reinterpret_cast<LONG_PTR>(&resources));
  const std::filesystem::path base(Wide(folder));
  for (const Resource& resource : resources) {
    const std::filesystem::path path =
        base / std::filesystem::path(Wide(resource.path)).make_preferred();
    // Files that already match are not rewritten, so a repeated run leaves them alone.
    if (FileBytes(path) == resource.bytes) continue;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(resource.bytes.data(), static_cast<std::streamsize>(resource.bytes.size()));
    // A failed open or write leaves the stream failed, so this one test catches both. Files
    // written earlier stay in place.
    if (!out.flush()) {
      problem = Narrow(path.wstring()) + " could not be written";
      return false;
    }
  }
  return true;
}

std::string ReadUserSetting(const std::string& program, const std::string& name) {
  wchar_t value[512] = {};
  // Offers 1022 of the 1024 bytes, leaving the last character zero. A missing value, another type
  // or a text too long for this gives an empty string.
  DWORD bytes = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, KeyOf(program).c_str(), Wide(name).c_str(), RRF_RT_REG_SZ,
                   nullptr, value, &bytes) != ERROR_SUCCESS) {
    return {};
  }
  return Narrow(value);
}

bool WriteUserSetting(const std::string& program, const std::string& name,
                      const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyOf(program).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring text = Wide(value);
  // The size is in bytes and includes the terminator: "on" takes (2 + 1) * 2 = 6.
  const bool written =
      RegSetValueExW(key, Wide(name).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

bool ShowSettingsDialog(const std::string& title, std::vector<DialogField>& fields, uint64_t owner,
                        DialogCheck check) {
  if (!RegisterDialogClass()) return false;
  HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(owner));
  // An owner that no longer exists is dropped, and the dialog opens without one.
  if (parent != nullptr && !IsWindow(parent)) parent = nullptr;
  const int rows = static_cast<int>(fields.size());
  // The client area: three rows give 444 by 24 + 90 + 26 + 12 = 152 pixels, to which
  // AdjustWindowRectEx adds the borders and caption.
  RECT area{0, 0, 2 * kMargin + kLabelWidth + kFieldWidth,
            2 * kMargin + rows * kRowHeight + kButtonHeight + kMargin};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&area, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
  HWND window =
      CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass, Wide(title).c_str(),
                      style, CW_USEDEFAULT, CW_USEDEFAULT, area.right - area.left,
                      area.bottom - area.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return false;
  Dialog dialog;
  dialog.fields = &fields;
  dialog.check = check;
  openDialog = &dialog;
  for (int row = 0; row < rows; ++row) dialog.boxes.push_back(AddField(window, fields[row], row));
  const int buttonsY = kMargin + rows * kRowHeight + kMargin / 2;
  const int right = 2 * kMargin + kLabelWidth + kFieldWidth - kMargin;
  AddControl(window, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP,
             right - 2 * kButtonWidth - kMargin / 2, buttonsY, kButtonWidth, kButtonHeight, IDOK);
  AddControl(window, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, right - kButtonWidth,
             buttonsY, kButtonWidth, kButtonHeight, IDCANCEL);
  if (parent != nullptr) EnableWindow(parent, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  if (!dialog.boxes.empty()) SetFocus(dialog.boxes.front());
  MSG message;
  // WM_QUIT (0) and an error (-1) end the loop too, with saved still false.
  while (!dialog.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner is enabled before the dialog is destroyed; otherwise Windows could not activate it
  // and would turn to another window.
  if (parent != nullptr) EnableWindow(parent, TRUE);
  openDialog = nullptr;
  DestroyWindow(window);
  return dialog.saved;
}

// From here on a key press, a mouse button or a pointer move beyond the slack requests the close.
void EndRunOnInput() {
  EndOnInput(true);
}

}  // namespace zolt::platform::win32
