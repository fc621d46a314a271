#include "app/drizel.h"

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
#include "app/rain.h"
#include "app/rain_style.h"
#include "platform/os.h"
#include "zolt.h"

namespace drizel {

zolt::Image frameImage;
zolt::Image backgroundImage;

// The sheet of the user's own glyphs, loaded before any window so that a broken file is
// refused at once; cut into the atlas in its place in the start-up.
static zolt::Image userSheet;

// The time between frames, for speeds in rows per second and the trails, and the frames
// counted for the --fps readout.
static FrameClock frameClock;
static FrameRateMeter frameRateMeter;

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
static std::string PointerSpriteTakingTheMemory() {
  const zolt::Image& pointer = zolt::PointerSprite;
  const int64_t frameBytes = int64_t{frameWidth} * frameHeight * 2 * 2;
  if (pointer.pixels == nullptr || pointer.byteSize <= frameBytes) return "";
  return "; " + pointer.name + " asked for " + std::to_string(pointer.width) + " x " +
         std::to_string(pointer.height) + " pixels (" + std::to_string(pointer.byteSize) +
         " bytes)";
}

static void EndRunWithoutFrameMemory() {
  if (frameImage.pixels != nullptr && backgroundImage.pixels != nullptr) return;
  zolt::EndRun(kNoFrameMemoryExitCode,
               "drizel: not enough memory for two frames of " + std::to_string(frameWidth) + " x " +
                   std::to_string(frameHeight) + " pixels" + PointerSpriteTakingTheMemory() + "\n");
}

// A set's name is looked up along the data search path; anything else is a file.
static void LoadUserGlyphs() {
  if (options.glyphFile.empty()) return;
  std::string file = options.glyphFile;
  std::string error;
  if (IsGlyphSetName(file) && !FindGlyphSet(options.glyphFile, file, error)) {
    zolt::EndRun(kUsageExitCode, "drizel: " + error + "\n");
  }
  if (!LoadGlyphFile(file, userSheet, error)) {
    zolt::EndRun(kUsageExitCode, "drizel: " + error + "\n");
  }
}

// The atlas from the user's sheet or the program's own, in the colour asked for.
static void LoadGlyphs() {
  if (userSheet.pixels == nullptr) zolt::LoadPcx(kGlyphSheetFile, "", userSheet);
  if (options.recolour) {
    RetintImage(userSheet, options.colour);
    ShadeInColour(options.colour);
  } else {
    ShadeAlike();
  }
  CutGlyphAtlas(userSheet);
  zolt::FreeImage(userSheet);
}

// Gives the frame the size that fits the window at the zoom in force, when those are not the
// frame's already; false when they are.
static bool FitFrameToWindow() {
  const int32_t zoom = ZoomInForce();
  const FrameSize size = FrameSizeForWindow(zoom);
  if (size == FrameSize{frameWidth, frameHeight} && zoom == zolt::frameZoom) return false;
  zolt::frameZoom = zoom;
  SetFrameSize(size.width, size.height);
  zolt::ResizeFrame(frameWidth, frameHeight);
  return true;
}

// A frame of fixed size holds twenty rows of at most 60 columns whatever its size; a frame
// that follows a window holds rows and columns at the glyphs' own pitch, as many as fit.
static void LayOutRain() {
  if (FrameFollowsWindow()) {
    UseRainLayout(GlyphPitchLayout(frameWidth, frameHeight, GlyphCellWidth(), GlyphCellHeight()));
  } else {
    SetRainSpacing(frameWidth, frameHeight, columnCount);
  }
}

static void CreateFrameImages() {
  zolt::CreateImage(frameImage, frameWidth, frameHeight, true);
  zolt::CreateImage(backgroundImage, frameWidth, frameHeight, true);
  EndRunWithoutFrameMemory();
}

// After the window changed its size: a new frame of the size that fits it, and new columns.
// The overlay lets go of the old frame's pixels when it takes the new size, so they are
// released only after that.
static void FollowWindowSize() {
  if (!FrameFollowsWindow()) return;
  const FrameSize before{frameWidth, frameHeight};
  // A new zoom alone keeps the frame and its rain.
  if (!FitFrameToWindow() || before == FrameSize{frameWidth, frameHeight}) return;
  zolt::FreeImage(backgroundImage);
  zolt::FreeImage(frameImage);
  CreateFrameImages();
  LayOutRain();
  StartRainStyle(options);
}

void StartUp(const std::vector<std::string>& arguments) {
  zolt::fullScreenOverlay = true;
  zolt::windowTitle = "Brightpane Drizel";
  const std::vector<std::string> values = TakeOptions(arguments);
  UseLogPath();
  ParseCommandLine(values);
  UseDataFolders();
  LoadUserGlyphs();
  ApplyDisplayOptions(options);
  zolt::InitPointer(true);
  zolt::OpenDisplay(frameWidth, frameHeight);
  if (FrameFollowsWindow()) FitFrameToWindow();
  if (options.welcome && !InSaverWindow()) zolt::InfoBox("Welcome", kWelcomeText);
  zolt::LoadFont("Fonts.fnt");
  CreateFrameImages();
  zolt::SetTextScale(1);
  zolt::ShowPointer(false);
  LoadGlyphs();
  LayOutRain();
  StartRainStyle(options);
  frameClock = FrameClock{};
  frameRateMeter = FrameRateMeter{};
  zolt::useSystemTimer = true;
  zolt::SetFrameRate(frameRate);
  zolt::platform::SetIdlePriority();
}

void HandleKeys() {
  uint8_t* keys = zolt::KeyTable;
  if (keys[kKeyQ] != 0) {
    if (!InSaverWindow()) zolt::platform::Beep(kBeepFrequency, kBeepMilliseconds);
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

bool RunFrame() {
  zolt::CopyWholeScreenBuffer(backgroundImage.pixels, frameImage.pixels);
  const bool timed =
      options.style != RainStyle::kRuns || options.fastestRows > 0.0 || options.showFrameRate;
  const uint32_t now = timed ? zolt::Ticks() : 0;
  StepRainStyle(options, frameImage, timed ? frameClock.Tick(now) : 0.0);
  if (options.showFrameRate) {
    frameRateMeter.Count(now);
    DrawFrameRate(frameImage, frameRateMeter.Rate(), options.colour);
  }
  zolt::PresentFrame(frameImage.pixels);
  zolt::PumpMessages();
  FollowWindowSize();
  zolt::WaitFrame();
  HandleKeys();
  return zolt::running && zolt::KeyTable[kKeyEscape] == 0;
}

void ShutDown() {
  zolt::SetFrameRate(0);
  zolt::FreeImage(backgroundImage);
  zolt::FreeImage(frameImage);
  FreeGlyphAtlas();
  zolt::CloseDisplay();
  zolt::FreePointer();
  zolt::ReportLeaks();
}

int RunDrizel(const std::vector<std::string>& arguments) {
  StartUp(arguments);
  while (RunFrame()) {
  }
  ShutDown();
  zolt::EndByStopSignal();
  return 0;
}

}  // namespace drizel
