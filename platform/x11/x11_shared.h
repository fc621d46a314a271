// What the X11 files of the SDL back end share among themselves, in Xlib's types.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace zolt::platform::x11 {

// The X display and window behind an SDL window; false when it is not an X11 window.
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow);
// Installs the host window's error handler, once SDL has its X connection.
void CatchXErrors();
// Hands a broken connection to the X server to the program's display-lost handler.
void WatchForLostDisplay();
// The program's own connection to the X server, apart from SDL's: opened on first use, null
// where the server does not answer.
Display* OwnDisplay();
// Watches the window of another program that frames go into for its destruction (asked of
// the server here; the DestroyNotify is handed to NoteWindowDestroyed by whoever reads the
// events).
void WatchHostXWindow(Display* display, ::Window window);
// Marks the host window gone when `window` is it.
void NoteWindowDestroyed(::Window window);
// Marks an X resource (a picture, a pixmap) made for the host window as living and dying
// with it, so that a failed request on it counts as the window's loss too.
void TieToHostWindow(unsigned long resource);

}  // namespace zolt::platform::x11
