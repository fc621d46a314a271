/*
 * Shows the library's modal boxes through one platform call. InfoBox and ConfirmOverwrite share a
 * helper that raises the pointer and runs the program's hook around the box, while a direct
 * ShowMessageBox call does neither.
 */
#include "core/dialogs.h"

#include "core/log.h"
#include "core/pointer_state.h"
#include "core/strings.h"
#include "platform/message_box.h"

namespace zolt {

bool displayActive = false;
bool hookInfoBoxes = false;
void (*dialogHook)() = nullptr;

static void CallDialogHookIf(bool wanted) {
  if (wanted && dialogHook != nullptr) dialogHook();
}

// Shows one box with the pointer raised, the hook called before and after it when wanted,
// and the pointer's visibility restored afterwards.
static uint32_t ShowBoxWithPointer(const std::string& text, const std::string& caption,
                                   uint32_t style, bool callHook) {
  // Read before the pointer is raised, so a pointer hidden beforehand is hidden again afterwards.
  const bool wasVisible = pointerVisible;
  ShowPointer(true);
  CallDialogHookIf(callHook);
  const uint32_t answer = ShowMessageBox(0, text, caption, style);
  CallDialogHookIf(callHook);
  ShowPointer(wasVisible);
  return answer;
}

uint32_t ShowMessageBox(WindowHandle /*window*/, const std::string& text,
                        const std::string& caption, uint32_t style) {
  return platform::PlatformMessageBox(CutText(text), CutText(caption),
                                      style | platform::MB_MOVEABLE);
}

void InfoBox(const std::string& title, const std::string& text) {
  // Needs both flags, whereas the overwrite question calls the hook whenever the display is
  // active.
  ShowBoxWithPointer(text, title, platform::MB_OK | platform::MB_INFORMATION,
                     displayActive && hookInfoBoxes);
}

bool ConfirmOverwrite(const std::string& fileName) {
  // With no file to lose, no box appears and the hook is not called.
  if (!FileExists(fileName)) return true;
  const std::string question = CutText("\"" + fileName + "\" already exists ! Overwrite ?");
  const uint32_t answer =
      ShowBoxWithPointer(question, "MESSAGE", platform::MB_YESNO, displayActive);
  return answer != platform::MBID_NO;
}

}  // namespace zolt
