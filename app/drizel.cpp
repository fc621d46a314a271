#include "app/drizel.h"

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/glyph_atlas.h"
#include "app/options.h"
#include "app/rain.h"
#include "platform/os.h"
#include "zolt.h"

namespace drizel {

zolt::Image frameImage;
zolt::Image backgroundImage;

constexpr char kWelcomeText[] =
    "...to Brightpane Drizel Demo alpha 1 !!\r"
    "Usage DRIZELFS [xdim] [ydim] [speed]\r"
    "see readme.txt ";

constexpr uint32_t kBeepFrequency = 1440;
constexpr uint32_t kBeepMilliseconds = 20;

// The loop would copy into a frame without memory every turn; end the run instead, after the
// memory error that the allocation has logged.
static void EndRunWithoutFrameMemory() {
  if (frameImage.pixels != nullptr && backgroundImage.pixels != nullptr) return;
  zolt::EndRun(kNoFrameMemoryExitCode, "drizel: not enough memory for two frames of " +
                                           std::to_string(frameWidth) + " x " +
                                           std::to_string(frameHeight) + " pixels\n");
}

void StartUp(const std::vector<std::string>& arguments) {
  zolt::fullScreenOverlay = true;
  zolt::windowTitle = "Brightpane Drizel";
  ParseCommandLine(TakeOptions(arguments));
  UseDataFolders();
  zolt::InitPointer(true);
  zolt::OpenDisplay(frameWidth, frameHeight);
  SetRainSpacing(frameWidth, frameHeight, columnCount);
  zolt::InfoBox("Welcome", kWelcomeText);
  zolt::LoadFont("Fonts.fnt");
  zolt::CreateImage(frameImage, frameWidth, frameHeight, true);
  zolt::CreateImage(backgroundImage, frameWidth, frameHeight, true);
  EndRunWithoutFrameMemory();
  zolt::SetTextScale(1);
  zolt::ShowPointer(false);
  LoadGlyphAtlas("letters4.pcx");
  InitRain();
  zolt::useSystemTimer = true;
  zolt::SetFrameRate(frameRate);
  zolt::platform::SetIdlePriority();
}

void HandleKeys() {
  uint8_t* keys = zolt::KeyTable;
  if (keys[kKeyQ] != 0) {
    zolt::platform::Beep(kBeepFrequency, kBeepMilliseconds);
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
  zolt::CopyScreenBuffer(backgroundImage.pixels, frameImage.pixels);
  StepRain(frameImage);
  zolt::PresentFrame(frameImage.pixels);
  zolt::PumpMessages();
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
  return 0;
}

}  // namespace drizel
