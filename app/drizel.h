// The rain program's spine: start-up, the frame loop with its keys, and shutdown.
#pragma once

#include <string>
#include <vector>

#include "core/image.h"
#include "platform/exit_codes.h"

namespace drizel {

// The frame being composed and the black frame copied over it at the start of every turn.
extern zolt::Image frameImage;
extern zolt::Image backgroundImage;

// Key codes the loop acts on.
constexpr int kKeyQ = 81;
constexpr int kKeyW = 87;
constexpr int kKeyE = 69;
constexpr int kKeyEscape = 27;

// The rate that the keys set, whatever the command line asked for.
constexpr int32_t kKeyFrameRate = 25;

// Exit code when the frame images cannot be allocated.
constexpr int kNoFrameMemoryExitCode =
    zolt::platform::ExitCode(zolt::platform::ExitReason::kNoFrameMemory);

// The whole program: start-up, the loop until Escape or a closed window, shutdown.
// Returns the exit code.
int RunDrizel(const std::vector<std::string>& arguments);

// Start-up from the display settings to the idle priority. Does not return after the usage
// screen, a refused value, a missing resource file or missing frame memory.
void StartUp(const std::vector<std::string>& arguments);
// One turn of the frame loop; true while the loop goes on.
bool RunFrame();
// The actions of Q, W and E, in this order, each when its key is pending.
void HandleKeys();
// Releases everything in order and shows the leak report if memory is still held.
void ShutDown();

}  // namespace drizel
