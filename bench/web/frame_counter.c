// Counts the frames a program shows through SDL, for the web build's benchmark: loaded with
// LD_PRELOAD, it counts the window surface's updates and the renderer's presents, and at the
// program's end writes "FRAMES SECONDS" (from the first frame on) to $ZOLT_FRAME_COUNT_FILE.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long frames;
static struct timespec first;

static void Count(void) {
  if (frames++ == 0) clock_gettime(CLOCK_MONOTONIC, &first);
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  Count();
  return real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (!real)
    real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  Count();
  return real(window, rects, count);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  Count();
  real(renderer);
}

__attribute__((destructor)) static void Report(void) {
  const char* name = getenv("ZOLT_FRAME_COUNT_FILE");
  if (name == NULL || frames == 0) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  FILE* out = fopen(name, "w");
  if (out == NULL) return;
  fprintf(out, "%ld %.3f\n", frames - 1,
          (double)(now.tv_sec - first.tv_sec) + (now.tv_nsec - first.tv_nsec) / 1e9);
  fclose(out);
}
