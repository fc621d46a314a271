// What the browser back end's parts share: the page's side of it (web_library.js), and the
// window canvas that stands for the desktop, y counted upwards as the desktop counts it.
#pragma once

#include <emscripten.h>

#include <cstdint>

#include "platform/window.h"

extern "C" {
// Builds the window canvas, the box and the page's listeners once; false outside a page.
int zolt_web_start();
void zolt_web_open_window(const char* title);
void zolt_web_close_window();
int zolt_web_page_width();
int zolt_web_page_height();
// The oldest page event as {kind, first, second, third}; false when none waits.
int zolt_web_next_event(int32_t* event);
void zolt_web_set_background(uint32_t rgb);
void zolt_web_set_destination(int x, int y, int width, int height, int nearest);
void zolt_web_forget_frame();
void zolt_web_show_frame(const void* rgba, int width, int height);
void zolt_web_show_pointer(int show);
int zolt_web_show_box(const char* text, const char* caption, const char* labels, int icon);
void zolt_web_wait_until(double deadline, int animationFrame);
void zolt_web_yield();
double zolt_web_animation_period();
void zolt_web_beep(uint32_t frequency, uint32_t milliseconds);
}

namespace zolt::platform::web {

// Kinds of page events.
constexpr int32_t kKeyEvent = 1;     // USB HID usage, key up, automatic repeat
constexpr int32_t kResizeEvent = 2;  // the canvas's new width and height

// True from a successful StartMessageQueue on.
bool PageStarted();
// True while the frame window exists.
bool WindowOpen();
// The canvas, which fills the page, as the desktop's rectangle.
Rect PageRect();
// Notes that the page has just had a turn, so that the message pump need not give it one.
void NotePageTurn();

}  // namespace zolt::platform::web
