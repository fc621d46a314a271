#!/usr/bin/env bash
# The layer check on a tree of planted includes: each row is a file, the one include planted
# in it, and whether scripts/check-layers.sh must refuse it. One run over the whole tree; a
# refused row must be named in its output, an allowed one must not.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

rows=(
  # The window systems' headers outside platform/.
  'refused core/dialogs.cpp <SDL2/SDL.h>'
  'refused core/sdl_plain.cpp <SDL.h>'
  'refused display/sdl_quoted.cpp "SDL.h"'
  'refused images/x11.cpp <X11/Xlib.h>'
  'refused app/gl.cpp <GL/gl.h>'
  'refused text/egl.cpp <EGL/egl.h>'
  'refused draw/xcb.cpp <xcb/xcb.h>'
  'refused files/wayland.cpp <wayland-client.h>'
  'refused core/emscripten.cpp <emscripten.h>'
  'refused app/html5.cpp <emscripten/html5.h>'
  'refused tests/sdl2.cpp <SDL2/SDL.h>'
  'allowed tests/platform/sdl_events.cpp <SDL.h>'
  'refused tests/platform/x11.cpp <X11/Xlib.h>'
  'refused bench/gl.cpp <GL/gl.h>'
  'allowed bench/sdl2.cpp <SDL2/SDL.h>'
  'allowed bench/x11.cpp <X11/Xutil.h>'
  # Inside platform/: each window system in its own back end's folder only.
  'refused platform/shared_sdl.cpp <SDL.h>'
  'refused platform/shared_gl.cpp <GL/gl.h>'
  'refused platform/web/sdl.cpp <SDL2/SDL.h>'
  'refused platform/headless/x11.cpp <X11/Xlib.h>'
  'refused platform/sdl/emscripten.cpp <emscripten/emscripten.h>'
  'allowed platform/sdl/sdl2.cpp <SDL2/SDL.h>'
  'refused platform/sdl/render.cpp <X11/extensions/Xrender.h>'
  'refused platform/sdl/syswm.cpp <SDL_syswm.h>'
  'allowed platform/x11/render.cpp <X11/extensions/Xrender.h>'
  'allowed platform/x11/syswm.cpp <SDL_syswm.h>'
  'allowed platform/x11/sdl.cpp <SDL.h>'
  'refused platform/web/x11.cpp <X11/Xlib.h>'
  'allowed platform/sdl/egl.cpp <EGL/egl.h>'
  'allowed platform/web/html5.cpp <emscripten/html5.h>'
  'allowed platform/web/gl.cpp <GL/gl.h>'
  # The back ends' names and the operating system. (The modules' order is the build's.)
  'refused app/backend.cpp "platform/sdl/sdl_shared.h"'
  'refused display/x11.cpp "platform/x11/x11_window.h"'
  'refused images/posix.cpp <unistd.h>'
  'allowed tests/posix.cpp <unistd.h>'
  'allowed core/standard.cpp <cstdint>'
)

for row in "${rows[@]}"; do
  read -r _ file include <<<"$row"
  mkdir -p "$tree/$(dirname "$file")"
  echo "#include $include" >"$tree/$file"
done
code=0
"$root/scripts/check-layers.sh" "$tree" 2>"$tree/refusals" || code=$?

failures=0
for row in "${rows[@]}"; do
  read -r verdict file include <<<"$row"
  if grep -q "^check-layers: $file:1: " "$tree/refusals"; then got=refused; else got=allowed; fi
  if [ "$got" != "$verdict" ]; then
    echo "FAILED: $file with #include $include: $got, should be $verdict" >&2
    failures=$((failures + 1))
  fi
done
if [ "$code" -eq 0 ]; then
  echo "FAILED: the check passed a tree with refused includes" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { sed 's/^/  | /' "$tree/refusals" >&2; exit 1; }
echo "check-layers judges each of the ${#rows[@]} planted includes as it should"
