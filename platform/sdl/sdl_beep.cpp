#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/os.h"

namespace zolt::platform {

namespace {

constexpr int kSampleRate = 48000;
constexpr double kAmplitude = 8000.0;
constexpr uint32_t kLongestToneMilliseconds = 10000;

enum class Audio { kUntried, kOpen, kSilent };
Audio audio = Audio::kUntried;
SDL_AudioDeviceID device = 0;

// Audio starts apart from video, on the first tone. A machine without a sound device fails
// here once (some drivers say so on standard error) and stays silent from then on.
bool AudioOpen() {
  if (audio != Audio::kUntried) return audio == Audio::kOpen;
  audio = Audio::kSilent;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) return false;
  SDL_PauseAudioDevice(device, 0);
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
  SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

}  // namespace zolt::platform
