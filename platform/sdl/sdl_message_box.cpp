#include <SDL.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/stop_signals.h"

namespace zolt::platform {

namespace {

struct ButtonSet {
  std::vector<SDL_MessageBoxButtonData> buttons;
};

// SDL lists buttons in the order given; the first is the Return default, the last the
// Escape one, as a user of the box expects.
ButtonSet ButtonsFor(uint32_t style) {
  auto button = [](int id, const char* label) { return SDL_MessageBoxButtonData{0, id, label}; };
  ButtonSet set;
  switch (style & MB_BUTTON_MASK) {
    case MB_OKCANCEL:
      set.buttons = {button(MBID_OK, "OK"), button(MBID_CANCEL, "Cancel")};
      break;
    case MB_RETRYCANCEL:
      set.buttons = {button(MBID_RETRY, "Retry"), button(MBID_CANCEL, "Cancel")};
      break;
    case MB_ABORTRETRYIGNORE:
      set.buttons = {button(MBID_ABORT, "Abort"), button(MBID_RETRY, "Retry"),
                     button(MBID_IGNORE, "Ignore")};
      break;
    case MB_YESNO:
      set.buttons = {button(MBID_YES, "Yes"), button(MBID_NO, "No")};
      break;
    case MB_YESNOCANCEL:
      set.buttons = {button(MBID_YES, "Yes"), button(MBID_NO, "No"), button(MBID_CANCEL, "Cancel")};
      break;
    case MB_CANCEL:
      set.buttons = {button(MBID_CANCEL, "Cancel")};
      break;
    case MB_ENTER:
      set.buttons = {button(MBID_ENTER, "Enter")};
      break;
    case MB_ENTERCANCEL:
      set.buttons = {button(MBID_ENTER, "Enter"), button(MBID_CANCEL, "Cancel")};
      break;
    default:
      set.buttons = {button(MBID_OK, "OK")};
      break;
  }
  set.buttons.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  set.buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  return set;
}

Uint32 IconFlags(uint32_t style) {
  switch (style & MB_ICON_MASK) {
    case MB_WARNING:
      return SDL_MESSAGEBOX_WARNING;
    case MB_ERROR:
      return SDL_MESSAGEBOX_ERROR;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

// SDL breaks lines at LF only; the library's texts separate lines with a bare CR.
std::string WithLineFeeds(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

// SDL shows its X11 boxes from a child process that it forks. The box belongs to the program:
// that process ends with it, also when a stop signal ends the program during the box.
pid_t forkingProcess = 0;

void NoteForkingProcess() {
  forkingProcess = getpid();
}

void TieBoxProcessToProgram() {
  if (!ModalBoxIsUp()) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != forkingProcess) _exit(0);  // the program ended before the line above
}

void TieBoxProcessesToProgramOnce() {
  static const bool tied = pthread_atfork(NoteForkingProcess, nullptr, TieBoxProcessToProgram) == 0;
  (void)tied;  // without the tie a box outlives a program ended during it, as before
}

// Where no box can be shown (no display, no message system), the user still gets to read it.
void WriteBoxToStandardError(const std::string& caption, const std::string& lines) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), lines.c_str());
  std::fflush(stderr);
}

}  // namespace

uint32_t PlatformMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
  const ButtonSet set = ButtonsFor(style);
  const std::string lines = WithLineFeeds(text);
  SDL_MessageBoxData box{};
  box.flags = IconFlags(style);
  // A box that belongs to the frame window stays above it and takes the focus when the
  // window is clicked, so a full-screen window can never hide it.
  box.window = sdl::FrameSdlWindow();
  box.title = caption.c_str();
  box.message = lines.c_str();
  box.numbuttons = static_cast<int>(set.buttons.size());
  box.buttons = set.buttons.data();
  // Without SDL's library the box is written where one that cannot be shown goes.
  if (!sdl::SdlLoaded()) {
    WriteBoxToStandardError(caption, lines);
    return MBID_ERROR;
  }
  TieBoxProcessesToProgramOnce();
  int answer = 0;
  int shown = 0;
  {
    const ModalBoxScope boxIsUp;
    shown = sdl::Sdl().SDL_ShowMessageBox(&box, &answer);
  }
  if (shown != 0) {
    // A box that failed because the display went away ends the run here, through the lost
    // display's handler and its one line, before the box's text would be written.
    sdl::Sdl().SDL_PumpEvents();
    WriteBoxToStandardError(caption, lines);
    return MBID_ERROR;
  }
  // A box closed without a button (by its window's close button) answers as Escape does.
  if (answer < 0) answer = set.buttons.back().buttonid;
  return static_cast<uint32_t>(answer);
}

}  // namespace zolt::platform
