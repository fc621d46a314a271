/*
 * Takes the place of real message boxes: a box is recorded and answered at once from a script.
 * PlatformMessageBox uses up the queued answers in order and, when none is left, answers with the
 * first button of the box's style. The records, the answers and the pending signal are shared
 * state that lasts until it is cleared.
 */
#include <csignal>
#include <deque>

#include "platform/headless/reset.h"
#include "platform/headless/script.h"
#include "platform/message_box.h"
#include "platform/stop_signals.h"

namespace zolt::headless {

static std::vector<ShownBox> shownBoxes;
static std::deque<uint32_t> queuedAnswers;
static int signalDuringNextBox = 0;

void RaiseSignalDuringNextBox(int signalNumber) {
  signalDuringNextBox = signalNumber;
}

void QueueBoxAnswer(uint32_t answer) {
  queuedAnswers.push_back(answer);
}

const std::vector<ShownBox>& ShownBoxes() {
  return shownBoxes;
}

// Drops unused answers too, but leaves a pending signal, which ResetBoxScript clears.
void ClearShownBoxes() {
  shownBoxes.clear();
  queuedAnswers.clear();
}

void ResetBoxScript() {
  ClearShownBoxes();
  signalDuringNextBox = 0;
}

static uint32_t FirstButtonAnswer(uint32_t style) {
  switch (style & platform::MB_BUTTON_MASK) {
    case platform::MB_YESNO:
    case platform::MB_YESNOCANCEL:
      return platform::MBID_YES;
    case platform::MB_RETRYCANCEL:
      return platform::MBID_RETRY;
    case platform::MB_ABORTRETRYIGNORE:
      return platform::MBID_ABORT;
    case platform::MB_CANCEL:
      return platform::MBID_CANCEL;
    case platform::MB_ENTER:
    case platform::MB_ENTERCANCEL:
      return platform::MBID_ENTER;
    default:
      return platform::MBID_OK;
  }
}

}  // namespace zolt::headless

namespace zolt::platform {

uint32_t PlatformMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
  using namespace headless;
  // Lives until the return, so the signal below is raised while the scope is still open.
  const ModalBoxScope boxIsUp;
  shownBoxes.push_back({caption, text, style});
  if (signalDuringNextBox != 0) {
    const int signalNumber = signalDuringNextBox;
    // Cleared before the raise, so one request gives one signal.
    signalDuringNextBox = 0;
    std::raise(signalNumber);
  }
  if (queuedAnswers.empty()) return FirstButtonAnswer(style);
  const uint32_t answer = queuedAnswers.front();
  queuedAnswers.pop_front();
  return answer;
}

}  // namespace zolt::platform
