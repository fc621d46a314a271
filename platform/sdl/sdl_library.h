// SDL's shared library, loaded when the back end first needs it rather than at the program's
// start: a run that never opens an SDL window, box or sound (a frame in a window of another
// program on X, or no display at all) then maps none of the many libraries that SDL needs.
// Every SDL function that the back end calls goes through one table, written once as the list
// below; SDL's headers give each one's type.
#pragma once

#include <SDL.h>

#include <string>

// The one function of SDL's window-system header that the back end calls (from platform/x11/,
// the only place that reads that header), declared as the header declares it.
struct SDL_SysWMinfo;
extern "C" SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

// X(name) for every SDL function that the back end calls.
#define ZOLT_SDL_FUNCTIONS(X)  \
  X(SDL_AddEventWatch)         \
  X(SDL_CreateRenderer)        \
  X(SDL_CreateTexture)         \
  X(SDL_CreateWindow)          \
  X(SDL_CreateWindowFrom)      \
  X(SDL_DelEventWatch)         \
  X(SDL_Delay)                 \
  X(SDL_DestroyRenderer)       \
  X(SDL_DestroyTexture)        \
  X(SDL_DestroyWindow)         \
  X(SDL_EventState)            \
  X(SDL_FillRect)              \
  X(SDL_GL_GetCurrentContext)  \
  X(SDL_GL_GetProcAddress)     \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetDesktopDisplayMode) \
  X(SDL_GetDisplayBounds)      \
  X(SDL_GetError)              \
  X(SDL_GetHint)               \
  X(SDL_GetNumRenderDrivers)   \
  X(SDL_GetRenderDriverInfo)   \
  X(SDL_GetRendererInfo)       \
  X(SDL_GetRendererOutputSize) \
  X(SDL_GetWindowBordersSize)  \
  X(SDL_GetWindowDisplayIndex) \
  X(SDL_GetWindowFlags)        \
  X(SDL_GetWindowPosition)     \
  X(SDL_GetWindowSize)         \
  X(SDL_GetWindowSurface)      \
  X(SDL_GetWindowWMInfo)       \
  X(SDL_Init)                  \
  X(SDL_InitSubSystem)         \
  X(SDL_IntersectRect)         \
  X(SDL_LockSurface)           \
  X(SDL_LockTexture)           \
  X(SDL_LogGetOutputFunction)  \
  X(SDL_LogSetOutputFunction)  \
  X(SDL_MapRGB)                \
  X(SDL_OpenAudioDevice)       \
  X(SDL_PauseAudioDevice)      \
  X(SDL_PollEvent)             \
  X(SDL_PumpEvents)            \
  X(SDL_QueueAudio)            \
  X(SDL_Quit)                  \
  X(SDL_RaiseWindow)           \
  X(SDL_RenderClear)           \
  X(SDL_RenderCopy)            \
  X(SDL_RenderPresent)         \
  X(SDL_ResetHint)             \
  X(SDL_SetError)              \
  X(SDL_SetHint)               \
  X(SDL_SetRenderDrawColor)    \
  X(SDL_SetTextureScaleMode)   \
  X(SDL_SetWindowFullscreen)   \
  X(SDL_SetWindowPosition)     \
  X(SDL_SetWindowSize)         \
  X(SDL_ShowCursor)            \
  X(SDL_ShowMessageBox)        \
  X(SDL_ShowWindow)            \
  X(SDL_StopTextInput)         \
  X(SDL_UnlockSurface)         \
  X(SDL_UnlockTexture)         \
  X(SDL_UpdateWindowSurface)

namespace zolt::platform::sdl {

// The file of SDL's library, as its runtime package installs it.
inline constexpr const char* kSdlLibraryFile = "libSDL2-2.0.so.0";

// One pointer per function of the list, each of its function's type.
struct SdlFunctions {
#define ZOLT_SDL_POINTER(name) decltype(&::name) name = nullptr;
  ZOLT_SDL_FUNCTIONS(ZOLT_SDL_POINTER)
#undef ZOLT_SDL_POINTER
};

// Opens the library `file` and resolves every function of the list into `functions`; false,
// with `error` saying why, when the library cannot be opened or lacks one of them.
bool OpenSdlLibrary(const char* file, SdlFunctions& functions, std::string& error);

// Loads SDL's library on the first call and says whether it is there, each function resolved;
// every later call gives the first one's answer.
bool SdlLoaded();
// Why SDL's library could not be loaded; empty when it was.
const std::string& SdlLoadError();
// The table, for calls once SdlLoaded() said true.
const SdlFunctions& Sdl();

}  // namespace zolt::platform::sdl
