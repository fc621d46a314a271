// The SDL back end's tone: tried once, quietly, where there is no sound device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/os.h"

namespace zolt::platform {
namespace {

// Sounds the first tone of the process, which opens the audio device, in a child process with
// that environment; the child's standard error is what the matcher sees.
void BeepInChildWith(std::initializer_list<std::pair<const char*, const char*>> environment) {
  for (const auto& [name, value] : environment) setenv(name, value, 1);
  Beep(1440, 20);
  Beep(1440, 20);  // the device is tried once: nothing more is said the second time
  std::fflush(stderr);
}

using BeepDeathTest = ::testing::Test;

TEST_F(BeepDeathTest, ASoundCardThatIsNotThereSaysNothing) {
  // ALSA with a card number no machine has: ALSA's library has its say on standard error
  // unless it is held back.
  EXPECT_EXIT(
      {
        BeepInChildWith({{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

TEST_F(BeepDeathTest, TheMachinesOwnChoiceOfDriverSaysNothing) {
  EXPECT_EXIT(
      {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("AUDIODEV");
        BeepInChildWith({});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

TEST_F(BeepDeathTest, ADeviceThatOpensStillGetsTheTone) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("zolt-tone-" + std::to_string(getpid()))).string();
  EXPECT_EXIT(
      {
        BeepInChildWith({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.c_str()}});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // 16-bit samples of the tone: some of them far from silence.
        std::FILE* samples = std::fopen(file.c_str(), "rb");
        int16_t sample = 0;
        int loud = 0;
        while (samples != nullptr && std::fread(&sample, sizeof sample, 1, samples) == 1) {
          if (sample > 4000 || sample < -4000) ++loud;
        }
        std::exit(loud > 100 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace zolt::platform
