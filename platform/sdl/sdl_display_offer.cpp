#include "platform/sdl/sdl_display_offer.h"

#include <X11/Xlib.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_shared.h"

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
  const int count = SDL_GetNumRenderDrivers();
  for (int index = 0; index < count; ++index) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(index, &info) != 0 || info.name == nullptr) continue;
    if (std::strcmp(info.name, "software") != 0) return true;
  }
  return false;
}

bool ServerHasExtension(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, name, &opcode, &event, &error) != False;
}

}  // namespace

DisplayOffer DescribeDisplayOffer(SDL_Window* window) {
  DisplayOffer offer;
  offer.graphicsDevice = GraphicsDeviceOpenable();
  offer.softwareGlForced = EnvironmentSaysYes(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  offer.acceleratedRenderer = AcceleratedRendererListed();
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  offer.softwareRendererAsked = asked != nullptr && LowerCase(asked) == "software";
  Display* display = nullptr;
  ::Window xwindow = None;
  offer.x11 = X11WindowOf(window, display, xwindow);
  if (offer.x11) {
    offer.glx = ServerHasExtension(display, "GLX");
    offer.directRendering = ServerHasExtension(display, "DRI3") ||
                            ServerHasExtension(display, "DRI2") ||
                            ServerHasExtension(display, "NV-GLX");
  }
  return offer;
}

}  // namespace zolt::platform::sdl
