// The window system's modal message box, as the library's dialogs need it. A back end
// supplies PlatformMessageBox; everything else here is the box's vocabulary.
#pragma once

#include <cstdint>
#include <string>

namespace zolt::platform {

// Buttons (the low nibble of a style).
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_RETRYCANCEL = 0x0002;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x0003;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_YESNOCANCEL = 0x0005;
constexpr uint32_t MB_CANCEL = 0x0006;
constexpr uint32_t MB_ENTER = 0x0007;
constexpr uint32_t MB_ENTERCANCEL = 0x0008;
constexpr uint32_t MB_BUTTON_MASK = 0x000F;
// Icons.
constexpr uint32_t MB_NOICON = 0x0000;
constexpr uint32_t MB_QUERY = 0x0010;
constexpr uint32_t MB_WARNING = 0x0020;
constexpr uint32_t MB_INFORMATION = 0x0030;
constexpr uint32_t MB_ERROR = 0x0040;
constexpr uint32_t MB_ICON_MASK = 0x00F0;
// Behaviour.
constexpr uint32_t MB_MOVEABLE = 0x4000;

// Answers.
constexpr uint32_t MBID_OK = 1;
constexpr uint32_t MBID_CANCEL = 2;
constexpr uint32_t MBID_ABORT = 3;
constexpr uint32_t MBID_RETRY = 4;
constexpr uint32_t MBID_IGNORE = 5;
constexpr uint32_t MBID_YES = 6;
constexpr uint32_t MBID_NO = 7;
constexpr uint32_t MBID_ENTER = 9;
constexpr uint32_t MBID_ERROR = 0xFFFF;  // the box could not be shown

// Shows a modal box with `text` (lines separated by CR), `caption` and the buttons and icon
// of `style`, and returns the answer once the user has closed it, MBID_ERROR when no box
// could be shown.
uint32_t PlatformMessageBox(const std::string& text, const std::string& caption, uint32_t style);

}  // namespace zolt::platform
