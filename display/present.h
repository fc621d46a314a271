// Showing frames, handling the window's messages, and the display's small services.
// ShowMessageBox, through which every dialog goes, is declared with the dialogs.
#pragma once

#include <cstdint>

#include "core/dialogs.h"

namespace zolt {

// Copies a finished frame (the size OpenDisplay opened, rows back to back) into the
// overlay's buffer and shows it; a frame that the overlay does not take is dropped, as is a
// null one. An overlay that can read the frame in place shows it without the copy; either way
// the frame is read only during the call, so its memory may be freed or reused at once.
void PresentFrame(const uint16_t* pixels);
// PresentFrame of screenBuffer.
void PresentScreenBuffer();
// Hands every waiting message to the window procedure and returns; never waits. A WM_QUIT
// ends this pump only: what is queued behind it waits for the next one.
void PumpMessages();
// Ends the main loop as closing the window does: running := false.
void RequestStop();

}  // namespace zolt
