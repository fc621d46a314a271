/*
 * Binds SDL at run time: dlopen maps the library, dlsym fills a table of function pointers, and
 * one static record keeps the table, the outcome and the error text. SdlLoaded() fills that
 * record, so it has to run before Sdl() or SdlLoadError() can tell anything.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

namespace zolt::platform::sdl {

namespace {

struct LoadedLibrary {
  bool tried = false;
  bool loaded = false;
  SdlFunctions functions;
  std::string error;
};

LoadedLibrary library;

// A function of the library, or null with `error` naming it.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr && error.empty()) error = std::string("it has no function ") + name;
  return function != nullptr;
}

}  // namespace

bool OpenSdlLibrary(const char* file, SdlFunctions& functions, std::string& error) {
  error.clear();
  // Kept for the rest of the run: SDL's clean-up runs from the exit handlers.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = std::string("the SDL library ") + file + " could not be loaded (" +
            (why != nullptr ? why : "no reason given") + ")";
    return false;
  }
  bool complete = true;
// Resolve stands left of && so that it runs for each name even after a miss; with two missing,
// `error` keeps the first.
#define ZOLT_SDL_RESOLVE(name) complete = Resolve(handle, #name, functions.name, error) && complete;
  ZOLT_SDL_FUNCTIONS(ZOLT_SDL_RESOLVE)
#undef ZOLT_SDL_RESOLVE
  if (complete) return true;
  error = std::string("the SDL library ") + file + " cannot be used: " + error;
  // Pointers already resolved could dangle once dlclose lets the library go.
  functions = SdlFunctions{};
  dlclose(handle);
  return false;
}

bool SdlLoaded() {
  if (!library.tried) {
    // Set whatever the outcome, so a failed load is not tried again.
    library.tried = true;
    library.loaded = OpenSdlLibrary(kSdlLibraryFile, library.functions, library.error);
  }
  return library.loaded;
}

const std::string& SdlLoadError() {
  return library.error;
}

const SdlFunctions& Sdl() {
  return library.functions;
}

}  // namespace zolt::platform::sdl
