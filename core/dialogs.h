// The library's modal dialogs: the information box, the overwrite question, and the one
// message box call that all of them go through.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

namespace zolt {

// True once the display (window and overlay) is open.
extern bool displayActive;
// When true, InfoBox calls dialogHook around its box as ConfirmOverwrite does.
extern bool hookInfoBoxes;
// A program's procedure called before and after a box while the display is open, or none.
extern void (*dialogHook)();

// A window handle of the window system; the boxes always belong to the desktop.
using platform::WindowHandle;

// Shows a modal box (style plus MB_MOVEABLE) and returns its answer.
uint32_t ShowMessageBox(WindowHandle window, const std::string& text, const std::string& caption,
                        uint32_t style);
// A box with the text, the title as caption, an information icon and OK.
void InfoBox(const std::string& title, const std::string& text);
// True unless the file exists and the user answers No to overwriting it.
bool ConfirmOverwrite(const std::string& fileName);

}  // namespace zolt
