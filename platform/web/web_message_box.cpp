#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/stop_signals.h"
#include "platform/web/web_page.h"

namespace zolt::platform {

namespace {

struct Button {
  uint32_t answer;
  const char* label;
};

// The first button answers Return, the last one Escape, as on the desktop.
std::vector<Button> ButtonsFor(uint32_t style) {
  switch (style & MB_BUTTON_MASK) {
    case MB_OKCANCEL:
      return {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}};
    case MB_RETRYCANCEL:
      return {{MBID_RETRY, "Retry"}, {MBID_CANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{MBID_ABORT, "Abort"}, {MBID_RETRY, "Retry"}, {MBID_IGNORE, "Ignore"}};
    case MB_YESNO:
      return {{MBID_YES, "Yes"}, {MBID_NO, "No"}};
    case MB_YESNOCANCEL:
      return {{MBID_YES, "Yes"}, {MBID_NO, "No"}, {MBID_CANCEL, "Cancel"}};
    case MB_CANCEL:
      return {{MBID_CANCEL, "Cancel"}};
    case MB_ENTER:
      return {{MBID_ENTER, "Enter"}};
    case MB_ENTERCANCEL:
      return {{MBID_ENTER, "Enter"}, {MBID_CANCEL, "Cancel"}};
    default:
      return {{MBID_OK, "OK"}};
  }
}

// The icon's name in the box's class: information, query, warning or error.
int IconOf(uint32_t style) {
  return static_cast<int>((style & MB_ICON_MASK) >> 4);
}

}  // namespace

// The box is an HTML dialog over the canvas; the program waits here, while the page goes on,
// until the dialog has been closed.
uint32_t PlatformMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
  if (!web::PageStarted()) return MBID_ERROR;
  const std::vector<Button> buttons = ButtonsFor(style);
  std::string labels;
  for (const Button& button : buttons) {
    if (!labels.empty()) labels += '\n';
    labels += button.label;
  }
  int chosen = -1;
  {
    const ModalBoxScope boxIsUp;
    chosen = zolt_web_show_box(text.c_str(), caption.c_str(), labels.c_str(), IconOf(style));
  }
  web::NotePageTurn();
  if (chosen < 0 || chosen >= static_cast<int>(buttons.size())) return MBID_ERROR;
  return buttons[static_cast<std::size_t>(chosen)].answer;
}

}  // namespace zolt::platform
