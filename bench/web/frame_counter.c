// Counts the frames a program shows through SDL, for the web build's benchmark: loaded with
// LD_PRELOAD, it counts the window surface's updates and the renderer's presents, and twice a
// second writes "FRAMES SECONDS" (frames since the first, and the time since then) over
// $ZOLT_FRAME_COUNT_FILE, since a program stopped by a signal runs no clean-up.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long frames;
static double first, written;

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + now.tv_nsec / 1e9;
}

static void Count(void) {
  const double now = Now();
  if (frames++ == 0) first = written = now;
  if (now - written < 0.5) return;
  written = now;
  const char* name = getenv("ZOLT_FRAME_COUNT_FILE");
  FILE* out = name != NULL ? fopen(name, "w") : NULL;
  if (out == NULL) return;
  fprintf(out, "%ld %.3f\n", frames - 1, now - first);
  fclose(out);
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  Count();
  return real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (!real) {
    real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  }
  Count();
  return real(window, rects, count);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  Count();
  real(renderer);
}
