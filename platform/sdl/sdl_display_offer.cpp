#include "platform/sdl/sdl_display_offer.h"
#include "platform/sdl/sdl_library.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_shared.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::sdl {

namespace {

// True when this process may open a device node of a graphics card: a DRM card or render
// node, or the control node of the vendor driver that has none.
bool GraphicsDeviceOpenable() {
  if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
  DIR* folder = opendir("/dev/dri");
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.rfind("card", 0) != 0 && name.rfind("renderD", 0) != 0) continue;
    if (access(("/dev/dri/" + name).c_str(), R_OK | W_OK) == 0) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

// True when SDL has a renderer other than its software one (the list is SDL's own; nothing
// is loaded to give it).
bool AcceleratedRendererListed() {
  const int count = sdl::Sdl().SDL_GetNumRenderDrivers();
  for (int index = 0; index < count; ++index) {
    SDL_RendererInfo info{};
    if (sdl::Sdl().SDL_GetRenderDriverInfo(index, &info) != 0 || info.name == nullptr) continue;
    if (std::strcmp(info.name, "software") != 0) return true;
  }
  return false;
}

}  // namespace

DisplayOffer DescribeDisplayOffer(SDL_Window* window) {
  DisplayOffer offer;
  offer.graphicsDevice = GraphicsDeviceOpenable();
  offer.softwareGlForced = EnvironmentSaysYes(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  offer.acceleratedRenderer = AcceleratedRendererListed();
  const char* asked = sdl::Sdl().SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  offer.softwareRendererAsked = asked != nullptr && LowerCase(asked) == "software";
  x11::DescribeServerOffer(window, offer);
  return offer;
}

}  // namespace zolt::platform::sdl
