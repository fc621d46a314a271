#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/os.h"
#include "platform/sdl/sdl_library.h"

namespace zolt::platform {

namespace {

constexpr int kSampleRate = 48000;
constexpr double kAmplitude = 8000.0;
constexpr uint32_t kLongestToneMilliseconds = 10000;

enum class Audio { kUntried, kOpen, kSilent };
Audio audio = Audio::kUntried;
SDL_AudioDeviceID device = 0;

// ALSA's error handler, as its library declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void SayNothingOfAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                      const char* /*format*/, ...) {}

void SayNothingOfSdl(void* /*data*/, int /*category*/, SDL_LogPriority /*priority*/,
                     const char* /*message*/) {}

// Holds back what SDL and ALSA would say on standard error while the audio device is tried:
// a machine without sound is nothing to report. ALSA, which SDL loads when it tries it,
// prints its errors through a handler of its own; this scope loads the same library, so the
// handler it sets is the one ALSA uses, and puts ALSA's own back as it ends, so that a device
// that opened reports its later errors as usual. Nothing else in the process is touched:
// standard error itself stays where it is.
class QuietAudioStart {
 public:
  QuietAudioStart() {
    sdl::Sdl().SDL_LogGetOutputFunction(&sdlOutput_, &sdlData_);
    sdl::Sdl().SDL_LogSetOutputFunction(SayNothingOfSdl, nullptr);
    alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa_ != nullptr) {
      setHandler_ =
          reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
    }
    if (setHandler_ != nullptr) setHandler_(SayNothingOfAlsa);
  }
  ~QuietAudioStart() {
    if (setHandler_ != nullptr) setHandler_(nullptr);
    if (alsa_ != nullptr) dlclose(alsa_);
    sdl::Sdl().SDL_LogSetOutputFunction(sdlOutput_, sdlData_);
  }
  QuietAudioStart(const QuietAudioStart&) = delete;
  QuietAudioStart& operator=(const QuietAudioStart&) = delete;

 private:
  SDL_LogOutputFunction sdlOutput_ = nullptr;
  void* sdlData_ = nullptr;
  void* alsa_ = nullptr;
  SetAlsaErrorHandler setHandler_ = nullptr;
};

// Audio starts apart from video, on the first tone. A machine without a sound device fails
// here once, without a word, and stays silent from then on.
bool AudioOpen() {
  if (audio != Audio::kUntried) return audio == Audio::kOpen;
  audio = Audio::kSilent;
  if (!sdl::SdlLoaded()) return false;
  const QuietAudioStart quiet;
  if (sdl::Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  device = sdl::Sdl().SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) return false;
  sdl::Sdl().SDL_PauseAudioDevice(device, 0);
  audio = Audio::kOpen;
  return true;
}

}  // namespace

// The samples go into the device's queue and play while the caller goes on.
void Beep(uint32_t frequency, uint32_t durationMilliseconds) {
  if (frequency == 0 || durationMilliseconds == 0 || !AudioOpen()) return;
  const uint32_t duration = std::min(durationMilliseconds, kLongestToneMilliseconds);
  std::vector<int16_t> samples(static_cast<std::size_t>(kSampleRate) * duration / 1000);
  const double step = 2.0 * std::numbers::pi * frequency / kSampleRate;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(kAmplitude * std::sin(step * static_cast<double>(i)));
  }
  sdl::Sdl().SDL_QueueAudio(device, samples.data(),
                            static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

}  // namespace zolt::platform
