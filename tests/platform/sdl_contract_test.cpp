// The back-end contract on the SDL back end, in a real X server: run by
// tests/e2e/test_back_end_contract.py, not by ctest, which has no display.
#include <SDL.h>

#include "platform/back_end.h"
#include "tests/platform/back_end_contract.h"

namespace zolt::platform::contract {
namespace {

// A key as SDL's own event, which the back end takes with the X server's.
void SendKey(uint32_t usage, bool keyUp, bool repeat) {
  SDL_Event event{};
  event.type = keyUp ? SDL_KEYUP : SDL_KEYDOWN;
  event.key.state = keyUp ? SDL_RELEASED : SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
  SDL_PushEvent(&event);
}

const BackEndUnderTest kSdl = {"sdl", StartLayersOver, SendKey, true};

INSTANTIATE_TEST_SUITE_P(Sdl, BackEndContract, testing::Values(&kSdl), ContractName);

}  // namespace
}  // namespace zolt::platform::contract
