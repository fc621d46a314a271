// The modal box on Win32: the system's own message box, owned by the frame window so that it
// stays in front of it.
#include <windows.h>

#include <string>

#include "platform/win32/win32_native.h"

namespace zolt::platform::win32 {

namespace {

// The style holds one button set, not a mix of bits, so each case returns a whole value; kOk and
// unlisted values get the single OK button.
UINT ButtonFlags(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::kOkCancel:
      return MB_OKCANCEL;
    case BoxButtons::kRetryCancel:
      return MB_RETRYCANCEL;
    case BoxButtons::kAbortRetryIgnore:
      return MB_ABORTRETRYIGNORE;
    case BoxButtons::kYesNo:
      return MB_YESNO;
    case BoxButtons::kYesNoCancel:
      return MB_YESNOCANCEL;
    default:
      return MB_OK;
  }
}

// The result is ORed into the box's style, so 0 for kNone adds no icon.
UINT IconFlags(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kQuestion:
      return MB_ICONQUESTION;
    case BoxIcon::kWarning:
      return MB_ICONWARNING;
    case BoxIcon::kInformation:
      return MB_ICONINFORMATION;
    case BoxIcon::kError:
      return MB_ICONERROR;
    default:
      return 0;
  }
}

BoxAnswer AnswerOf(int pressed) {
  switch (pressed) {
    case IDOK:
      return BoxAnswer::kOk;
    case IDCANCEL:
      return BoxAnswer::kCancel;
    case IDABORT:
      return BoxAnswer::kAbort;
    case IDRETRY:
      return BoxAnswer::kRetry;
    case IDIGNORE:
      return BoxAnswer::kIgnore;
    case IDYES:
      return BoxAnswer::kYes;
    case IDNO:
      return BoxAnswer::kNo;
    // MessageBoxW returns 0 when it fails, which lands here as kNone; PlatformMessageBox then
    // answers MBID_ERROR.
    default:
      return BoxAnswer::kNone;
  }
}

// The system's boxes break lines at CR LF.
std::wstring WithLineBreaks(const std::string& text) {
  std::string lines;
  for (const char c : text) {
    // "a\nb" becomes "a\r\nb". Going byte by byte cannot split a UTF-8 character, since its
    // multi-byte sequences never contain the LF byte.
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return Wide(lines);
}

}  // namespace

BoxAnswer ShowBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                  BoxIcon icon) {
  // With no window open the handle is 0, and the box appears without an owner.
  const HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(NativeHandle()));
  // Blocks until answered; the temporary wide strings live until the call returns.
  const int pressed = MessageBoxW(owner, WithLineBreaks(text).c_str(), Wide(caption).c_str(),
                                  ButtonFlags(buttons) | IconFlags(icon) | MB_SETFOREGROUND);
  return AnswerOf(pressed);
}

}  // namespace zolt::platform::win32
