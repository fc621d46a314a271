#include "app/drizel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/display_mode.h"
#include "app/frame_rate_readout.h"
#include "app/glyph_atlas.h"
#include "app/glyph_colour.h"
#include "app/glyph_file.h"
#include "app/glyph_sets.h"
#include "app/log_place.h"
#include "app/options.h"
#include "app/terminal_run.h"
#include "app/trails.h"
#include "platform/os.h"
#include "platform/restart_signal.h"
#include "platform/terminal.h"
#include "zolt.h"

namespace drizel {

constexpr char kWelcomeText[] =
    "...to Brightpane Drizel Demo alpha 1 !!\r"
    "Usage DRIZELFS [xdim] [ydim] [speed]\r"
    "see readme.txt ";

constexpr char kGlyphSheetFile[] = "letters4.pcx";
constexpr uint32_t kBeepFrequency = 1440;
constexpr uint32_t kBeepMilliseconds = 20;

// The loop would copy into a frame without memory every turn; end the run instead, after the
// memory error that the allocation has logged.
// When the pointer's sprite file asked for more memory than the two frames need (its trailer
// names the size, and a short file is made up with black), the line names it and that size:
// it, not the frames, is what a user has to look at.
static std::string PointerSpriteTakingTheMemory(const FrameSettings& frame) {
  const zolt::Image& pointer = zolt::PointerSprite;
  const int64_t frameBytes = int64_t{frame.width} * frame.height * 2 * 2;
  if (pointer.pixels == nullptr || pointer.byteSize <= frameBytes) return "";
  return "; " + pointer.name + " asked for " + std::to_string(pointer.width) + " x " +
         std::to_string(pointer.height) + " pixels (" + std::to_string(pointer.byteSize) +
         " bytes)";
}

static void EndRunWithoutFrameMemory(const Program& program) {
  if (program.frameImage.pixels != nullptr && program.backgroundImage.pixels != nullptr) return;
  const FrameSettings& frame = program.frame;
  zolt::EndRun(kNoFrameMemoryExitCode, "drizel: not enough memory for two frames of " +
                                           std::to_string(frame.width) + " x " +
                                           std::to_string(frame.height) + " pixels" +
                                           PointerSpriteTakingTheMemory(frame) + "\n");
}

// A set's name is looked up along the data search path; anything else is a file.
static void LoadUserGlyphs(Program& program) {
  const std::string& asked = program.options.glyphFile;
  if (asked.empty()) return;
  std::string file = asked;
  std::string error;
  if (IsGlyphSetName(file) && !FindGlyphSet(asked, file, error)) {
    zolt::EndRun(kUsageExitCode, "drizel: " + error + "\n");
  }
  if (!LoadGlyphFile(file, program.userSheet, error)) {
    zolt::EndRun(kUsageExitCode, "drizel: " + error + "\n");
  }
}

// The atlas from the user's sheet or the program's own, in the colour asked for.
static void LoadGlyphs(Program& program) {
  zolt::Image& sheet = program.userSheet;
  if (sheet.pixels == nullptr) zolt::LoadPcx(kGlyphSheetFile, "", sheet);
  if (program.options.recolour) {
    RetintImage(sheet, program.options.colour);
    program.tints = ShadeTints(program.options.colour);
  } else {
    program.tints = ShadeTints();
  }
  CutGlyphAtlas(sheet);
  zolt::FreeImage(sheet);
  if (program.options.depth) HalveGlyphs(glyphs, program.farGlyphs);
  if (program.options.glow) MakeHalos(glyphs, program.halos);
}

// How far the rain further away is dimmed, in shades, and its share of the near speeds.
constexpr int8_t kFarDim = 16;
constexpr double kFarSpeedShare = 0.5;

// The rain further away holds half the near rain's share of lit cells (or of shown columns),
// so that it stays behind the near one rather than filling the gaps between its columns.
static Options FarOptions(const Options& near) {
  Options far = near;
  const int32_t density = near.density > 0                 ? near.density
                          : near.style == RainStyle::kRuns ? kMaxDensity
                                                           : kDefaultTrailsDensity;
  far.density = std::max(density / 2, kMinDensity);
  return far;
}

// The rain, and the rain further away with --depth, set up for the options.
static void StartRain(Program& program) {
  StartRainStyle(program.rain, program.options, program.frame);
  if (program.options.depth) {
    StartRainStyle(program.farRain, FarOptions(program.options), program.frame, kFarSpeedShare);
  }
}

// Both rains one frame on, drawn into the frame, the one further away first.
static void StepAndDrawRain(Program& program, double seconds) {
  const Options& options = program.options;
  if (options.depth) {
    StepRainStyle(program.farRain, options, seconds);
    DrawRain(program.frameImage, program.farRain, program.tints,
             RainLook{&program.farGlyphs, nullptr, kFarDim});
  }
  StepRainStyle(program.rain, options, seconds);
  DrawRain(program.frameImage, program.rain, program.tints,
           RainLook{&glyphs, options.glow ? &program.halos : nullptr, 0});
}

// Gives the frame the size that fits the window at the zoom in force, when those are not the
// frame's already; false when they are.
static bool FitFrameToWindow(Program& program) {
  FrameSettings& frame = program.frame;
  const int32_t zoom = ZoomInForce(program.options);
  const FrameSize size = FrameSizeForWindow(zoom);
  if (size == FrameSize{frame.width, frame.height} && zoom == zolt::frameZoom) return false;
  zolt::frameZoom = zoom;
  SetFrameSize(frame, size.width, size.height);
  zolt::ResizeFrame(frame.width, frame.height);
  return true;
}

// A frame of fixed size holds twenty rows of at most 60 columns whatever its size; a frame
// that follows a window holds rows and columns at the glyphs' own pitch, as many as fit.
static void LayOutRain(Program& program) {
  const FrameSettings& frame = program.frame;
  if (FrameFollowsWindow(program.options)) {
    UseRainLayout(program.rain,
                  GlyphPitchLayout(frame.width, frame.height, GlyphCellWidth(), GlyphCellHeight()));
  } else {
    SetRainSpacing(program.rain, frame.width, frame.height, frame.columnCount);
  }
  if (program.options.depth) UseRainLayout(program.farRain, FarLayout(program.rain.layout));
}

static void CreateFrameImages(Program& program) {
  zolt::CreateImage(program.frameImage, program.frame.width, program.frame.height, true);
  zolt::CreateImage(program.backgroundImage, program.frame.width, program.frame.height, true);
  EndRunWithoutFrameMemory(program);
}

// After the window changed its size: a new frame of the size that fits it, and new columns.
// The overlay lets go of the old frame's pixels when it takes the new size, so they are
// released only after that.
static void FollowWindowSize(Program& program) {
  if (!FrameFollowsWindow(program.options)) return;
  const FrameSize before{program.frame.width, program.frame.height};
  // A new zoom alone keeps the frame and its rain.
  if (!FitFrameToWindow(program) ||
      before == FrameSize{program.frame.width, program.frame.height}) {
    return;
  }
  zolt::FreeImage(program.backgroundImage);
  zolt::FreeImage(program.frameImage);
  CreateFrameImages(program);
  LayOutRain(program);
  StartRain(program);
}

// Where no window can be made: what else shows the rain. The terminal is named where the
// program runs in one.
static std::string NoWindowAdvice() {
  if (!zolt::platform::StandardOutputIsTerminal()) {
    return "the web page drizel.html shows the rain in a browser";
  }
  return "drizel --terminal shows the rain in this terminal, and the web page drizel.html in a "
         "browser";
}

// True when --until-input asked the run to end and a key, a click or a pointer move came.
static bool InputEndsTheRun(const Options& options) {
  return options.untilInput && (zolt::anyKeyPressed || zolt::pointerUsed);
}

// The rain as it was at the start: new columns from a dark frame, the clock anew.
static void RestartRain(Program& program) {
  StartRainStyle(program.rain, program.options, program.frame);
  program.frameClock = FrameClock{};
}

void TakeSettings(Program& program, const std::vector<std::string>& arguments) {
  const std::vector<std::string> values = TakeOptions(arguments, program.options);
  UseLogPath(program.options);
  ParseCommandLine(values, program.frame);
  if (program.options.rate >= 0) program.frame.rate = program.options.rate;
  UseDataFolders();
}

void StartUp(Program& program, const std::vector<std::string>& arguments) {
  TakeSettings(program, arguments);
  StartDisplay(program);
}

void StartDisplay(Program& program) {
  zolt::fullScreenOverlay = true;
  zolt::windowTitle = "Brightpane Drizel";
  const Options& options = program.options;
  LoadUserGlyphs(program);
  ApplyDisplayOptions(options);
  zolt::InitPointer(true);
  zolt::noWindowAdvice = NoWindowAdvice();
  zolt::OpenDisplay(program.frame.width, program.frame.height);
  if (FrameFollowsWindow(options)) FitFrameToWindow(program);
  if (options.welcome && !options.untilInput && !InSaverWindow(options)) {
    zolt::InfoBox("Welcome", kWelcomeText);
  }
  zolt::LoadFont("Fonts.fnt");
  CreateFrameImages(program);
  zolt::SetTextScale(1);
  zolt::ShowPointer(false);
  LoadGlyphs(program);
  LayOutRain(program);
  StartRain(program);
  program.frameClock = FrameClock{};
  program.frameRateMeter = FrameRateMeter{};
  // A screen locker asks its saver to start afresh when its password box closes.
  if (InSaverWindow(options)) zolt::platform::CatchRestartSignal();
  zolt::useSystemTimer = true;
  zolt::SetFrameRate(program.frame.rate);
  zolt::platform::SetIdlePriority();
}

void HandleKeys(bool inSaverWindow) {
  uint8_t* keys = zolt::KeyTable;
  if (keys[kKeyQ] != 0) {
    if (!inSaverWindow) zolt::platform::Beep(kBeepFrequency, kBeepMilliseconds);
    if (!zolt::pacingOn) zolt::SetFrameRate(kKeyFrameRate);
    keys[kKeyQ] = 0;
  }
  if (keys[kKeyW] != 0) {
    if (zolt::pacingOn) zolt::SetFrameRate(0);
    keys[kKeyW] = 0;
  }
  if (keys[kKeyE] != 0) {
    keys[kKeyE] = 0;
    zolt::useSystemTimer = !zolt::useSystemTimer;
    zolt::SetFrameRate(kKeyFrameRate);
  }
}

bool RunFrame(Program& program) {
  const Options& options = program.options;
  zolt::CopyWholeScreenBuffer(program.backgroundImage.pixels, program.frameImage.pixels);
  const bool timed =
      options.style != RainStyle::kRuns || options.fastestRows > 0.0 || options.showFrameRate;
  const uint32_t now = timed ? zolt::Ticks() : 0;
  StepAndDrawRain(program, timed ? program.frameClock.Tick(now) : 0.0);
  if (options.showFrameRate) {
    program.frameRateMeter.Count(now);
    DrawFrameRate(program.frameImage, program.frameRateMeter.Rate(), options.colour);
  }
  zolt::PresentFrame(program.frameImage.pixels);
  zolt::PumpMessages();
  FollowWindowSize(program);
  if (zolt::platform::TakeRestartRequest()) RestartRain(program);
  zolt::WaitFrame();
  HandleKeys(InSaverWindow(options));
  return zolt::running && zolt::KeyTable[kKeyEscape] == 0 && !InputEndsTheRun(options);
}

void ShutDown(Program& program) {
  zolt::SetFrameRate(0);
  zolt::FreeImage(program.backgroundImage);
  zolt::FreeImage(program.frameImage);
  FreeGlyphPictures(program.halos);
  FreeGlyphPictures(program.farGlyphs);
  FreeGlyphAtlas();
  zolt::CloseDisplay();
  zolt::FreePointer();
  zolt::ReportLeaks();
}

int RunDrizel(const std::vector<std::string>& arguments) {
  Program program;
  TakeSettings(program, arguments);
  if (program.options.terminal) {
    RunTerminalRain(program);
    zolt::EndByStopSignal();
    return 0;
  }
  StartDisplay(program);
  while (RunFrame(program)) {
  }
  ShutDown(program);
  zolt::EndByStopSignal();
  return 0;
}

}  // namespace drizel
