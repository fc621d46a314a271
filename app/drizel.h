// The rain program's spine: start-up, the frame loop with its keys, and shutdown.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_rate_readout.h"
#include "app/glyph_looks.h"
#include "app/options.h"
#include "app/rain.h"
#include "app/rain_pixels.h"
#include "app/rain_style.h"
#include "core/image.h"
#include "platform/exit_codes.h"

namespace drizel {

// The program's whole state during a run, beside the library's own: what the command line
// asked for, the rain and how it is drawn, and the frames it is drawn into.
struct Program {
  Options options;
  FrameSettings frame;
  Rain rain;
  // With --depth, the rain further away, drawn behind `rain` with the glyphs at half size.
  Rain farRain;
  ShadeTints tints;
  GlyphPictures farGlyphs;  // with --depth
  GlyphPictures halos;      // with --glow
  // The frame being composed and the black frame copied over it at the start of every turn.
  zolt::Image frameImage;
  zolt::Image backgroundImage;
  // The sheet of the user's own glyphs, loaded before any window so that a broken file is
  // refused at once; cut into the atlas in its place in the start-up.
  zolt::Image userSheet;
  // The time between frames, for speeds in rows per second and the trails, and the frames
  // counted for the --fps readout.
  FrameClock frameClock;
  FrameRateMeter frameRateMeter;
};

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

// Start-up from the display settings to the idle priority, into a fresh `program`: the
// settings, then the display. Does not return after the usage screen, a refused value, a
// missing resource file or missing frame memory.
void StartUp(Program& program, const std::vector<std::string>& arguments);
// The options, the log's place, the positional values and the data folders.
void TakeSettings(Program& program, const std::vector<std::string>& arguments);
// The rest of the start-up, from the user's glyphs and the window to the idle priority.
void StartDisplay(Program& program);
// One turn of the frame loop; true while the loop goes on.
bool RunFrame(Program& program);
// The actions of Q, W and E, in this order, each when its key is pending; `inSaverWindow`
// keeps Q silent.
void HandleKeys(bool inSaverWindow);
// Releases everything in order and shows the leak report if memory is still held.
void ShutDown(Program& program);

}  // namespace drizel
