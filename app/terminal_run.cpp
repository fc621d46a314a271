#include "app/terminal_run.h"

#include <cstdlib>
#include <string>

#include "app/frame_rate_readout.h"
#include "app/terminal_frame.h"
#include "app/terminal_glyphs.h"
#include "app/terminal_keys.h"
#include "app/terminal_rain.h"
#include "platform/os.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"
#include "zolt.h"

namespace drizel {

namespace {

// The size used when the terminal does not tell its own.
constexpr int32_t kUsualColumns = 80;
constexpr int32_t kUsualRows = 24;
// The terminal's bell, for Q's beep.
constexpr char kBell = '\a';

TerminalColours ColoursAskedFor(const Options& options) {
  switch (options.terminalColours) {
    case 24:
      return TerminalColours::k24;
    case 256:
      return TerminalColours::k256;
    case 16:
      return TerminalColours::k16;
    default:
      return ColoursOfTerminal(std::getenv("COLORTERM"), std::getenv("TERM"));
  }
}

// Everything the terminal's rain keeps between frames.
struct TerminalRain {
  GlyphCharacters characters{};
  TerminalColours colours = TerminalColours::k16;
  TerminalGrid shown;  // what the screen shows
  TerminalGrid next;   // the frame being made
  bool redraw = true;  // the next frame is drawn from a cleared screen
  TerminalWriter writer{TerminalColours::k16};
  TerminalKeys keys;
  std::string bytes;  // what is written at the end of the frame
};

// A rain laid out anew for the terminal's size, when that is not the size of its grids.
void FollowTerminalSize(Program& program, TerminalRain& terminal) {
  int32_t columns = kUsualColumns, rows = kUsualRows;
  zolt::platform::QueryTerminalSize(columns, rows);
  if (columns == terminal.shown.columns && rows == terminal.shown.rows) return;
  terminal.shown = TerminalGrid(columns, rows);
  terminal.next = TerminalGrid(columns, rows);
  terminal.redraw = true;
  UseRainLayout(program.rain, TerminalLayout(columns, rows));
  StartRainStyle(program.rain, program.options, program.frame);
}

// The keys typed since the last frame into the key table, as the window's keys go there; Q's
// beep is the terminal's bell, written with the frame. True when Escape was typed, or any key
// with --until-input.
bool TakeKeys(const Options& options, TerminalRain& terminal) {
  const std::string typed = zolt::platform::ReadTerminalInput();
  bool escape = options.untilInput && !typed.empty();
  for (const int key : terminal.keys.Take(typed)) {
    zolt::KeyTable[key] = 1;
    if (key == kKeyQ) terminal.bytes += kBell;
    escape = escape || key == kKeyEscape;
  }
  HandleKeys(true);
  return escape;
}

// One frame: the rain moved on, drawn as characters, and what changed written. False when the
// terminal takes no more.
bool DrawTerminalFrame(Program& program, TerminalRain& terminal, const ShadeInks& inks) {
  const Options& options = program.options;
  const bool timed =
      options.style != RainStyle::kRuns || options.fastestRows > 0.0 || options.showFrameRate;
  const uint32_t now = timed ? zolt::Ticks() : 0;
  StepRainStyle(program.rain, options, timed ? program.frameClock.Tick(now) : 0.0);
  DrawRainCharacters(program.rain, terminal.characters, inks, terminal.next);
  if (options.showFrameRate) {
    program.frameRateMeter.Count(now);
    const int32_t rate = program.frameRateMeter.Rate();
    if (rate >= 0) DrawTextCharacters(FrameRateText(rate), inks.Of(kHeadShade), terminal.next);
  }
  if (terminal.redraw) {
    terminal.writer.Redraw(terminal.next, terminal.bytes);
  } else {
    terminal.writer.Update(terminal.shown, terminal.next, terminal.bytes);
  }
  terminal.redraw = false;
  std::swap(terminal.shown, terminal.next);
  const bool written = terminal.bytes.empty() || zolt::platform::WriteTerminal(terminal.bytes);
  terminal.bytes.clear();
  return written;
}

}  // namespace

void RunTerminalRain(Program& program) {
  const Options& options = program.options;
  TerminalRain terminal;
  std::string error;
  if (!LoadGlyphCharacters(options.glyphFile, terminal.characters, error)) {
    zolt::EndRun(kUsageExitCode, "drizel: " + error + "\n");
  }
  terminal.colours = ColoursAskedFor(options);
  const ShadeTints tints = options.recolour ? ShadeTints(options.colour) : ShadeTints();
  const ShadeInks inks(tints, options.recolour, options.colour, terminal.colours);
  if (!zolt::platform::OpenTerminal({EnterSequence(), LeaveSequence()}, error)) {
    zolt::EndRun(kNoTerminalExitCode, "drizel: --terminal: " + error + "\n");
  }
  terminal.writer = TerminalWriter(terminal.colours);
  FollowTerminalSize(program, terminal);
  program.frameClock = FrameClock{};
  program.frameRateMeter = FrameRateMeter{};
  zolt::useSystemTimer = true;
  zolt::SetFrameRate(program.frame.rate);
  zolt::platform::SetIdlePriority();
  while (true) {
    if (zolt::platform::TakeTerminalResize()) FollowTerminalSize(program, terminal);
    if (zolt::platform::TakeTerminalRedraw()) terminal.redraw = true;
    if (!DrawTerminalFrame(program, terminal, inks)) break;
    zolt::WaitFrame();
    if (TakeKeys(options, terminal) || zolt::platform::TakeStopRequest()) break;
  }
  zolt::SetFrameRate(0);
  zolt::platform::CloseTerminal();
}

}  // namespace drizel
