// Whether the pointer is to be shown. The dialogs raise it while a box is up; the pointer
// sprite itself lives with the pictures.
#pragma once

namespace zolt {

extern bool pointerVisible;  // true at start

// Sets pointerVisible to show, calling PointerHook on the way.
void ShowPointer(bool show);
// Called by ShowPointer around every change; shows or hides the system's pointer.
void PointerHook(bool show);

}  // namespace zolt
