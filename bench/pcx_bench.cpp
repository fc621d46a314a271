// LoadPcx beside SDL2_image's IMG_Load of the same 1024 x 1024 file converted to an RGB565
// surface, for a photo-like picture (few runs) and a flat one (long runs); from disk, and
// from memory so that the decoders alone are compared too.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "zolt.h"

namespace {

// Side of both pictures in pixels. The generators' divisors fit this size: x / 4 and y / 4 stay
// within 0 to 255, and y / 256 gives bands 0 to 3.
constexpr int32_t kSide = 1024;

// One test picture in both forms the benchmarks need: the encoded bytes for the memory decoders,
// and the name of a file holding those same bytes for the disk loaders.
struct BenchPicture {
  const char* label;
  std::string fileName;
  std::vector<uint8_t> pcx;
};

// Smooth gradients under a little noise, as in a photograph: neighbours rarely repeat.
std::vector<uint8_t> PhotoLike() {
  // The fixed seed gives the same noise, and so the same picture, on each run.
  std::mt19937 random(1);
  std::uniform_int_distribution<int> noise(-6, 6);
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(kSide) * kSide * 3);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      // One base for each of red, green and blue, from 0 to 255: the last peaks at (1023 + 1023) /
      // 8 = 255. The noise can push a value to -6 or 261, so it is clamped before the cast, which
      // would otherwise wrap it round.
      for (const int base : {x / 4, y / 4, (x + y) / 8}) {
        rgb.push_back(static_cast<uint8_t>(std::clamp(base + noise(random), 0, 255)));
      }
    }
  }
  return rgb;
}

// Large areas of one colour: bands with rectangles on them, as in a drawing.
std::vector<uint8_t> Flat() {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(kSide) * kSide * 3);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      // Cells are 128 pixels square, and those whose column plus row divides by 3 hold a box from
      // offset 21 to 127. For example, x = 400, y = 30 is cell 3, 0 at offsets 16, 30: the cell
      // qualifies, but 16 is not above 20, so the band shows.
      const bool box = (x / 128 + y / 128) % 3 == 0 && x % 128 > 20 && y % 128 > 20;
      const int band = y / 256;
      rgb.push_back(static_cast<uint8_t>(box ? 250 : 40 * band));
      rgb.push_back(static_cast<uint8_t>(box ? 200 : 255 - 50 * band));
      rgb.push_back(static_cast<uint8_t>(box ? 10 : 128));
    }
  }
  return rgb;
}

std::vector<uint8_t> EncodeSquare(const std::vector<uint8_t>& rgb) {
  return zolt::EncodePcx(kSide, kSide, rgb);
}

// Filled once by MakePictures before the benchmarks run; they hold references into this vector, so
// nothing may be added while they do.
std::vector<BenchPicture>& Pictures() {
  static std::vector<BenchPicture> pictures;
  return pictures;
}

// A folder of this run's own, removed at the end.
std::filesystem::path BenchFolder() {
  // The random number keeps runs going on at the same time from sharing a folder.
  return std::filesystem::temp_directory_path() /
         ("zolt-pcx-bench-" + std::to_string(static_cast<unsigned>(std::random_device()())));
}

void MakePictures(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);  // where a log would go
  Pictures().push_back({"photo", (folder / "photo.pcx").string(), EncodeSquare(PhotoLike())});
  Pictures().push_back({"flat", (folder / "flat.pcx").string(), EncodeSquare(Flat())});
  for (const BenchPicture& picture : Pictures()) {
    if (!zolt::WritePcxFile(picture.fileName, picture.pcx)) {
      std::fprintf(stderr, "cannot write %s\n", picture.fileName.c_str());
      std::exit(1);
    }
  }
}

// Takes over the source: the 1 has IMG_Load_RW close it, even when loading fails. Returns null if
// loading or conversion fails; otherwise the caller frees the surface.
SDL_Surface* LoadRgb565Surface(SDL_RWops* source) {
  SDL_Surface* loaded = IMG_Load_RW(source, 1);
  if (loaded == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// Both decoders must agree on every pixel, or the comparison means nothing.
void CheckBothAgree() {
  for (const BenchPicture& picture : Pictures()) {
    zolt::Image image;
    zolt::LoadPcx(picture.fileName, "", image);
    SDL_Surface* surface = LoadRgb565Surface(SDL_RWFromFile(picture.fileName.c_str(), "rb"));
    if (surface == nullptr) {
      std::fprintf(stderr, "IMG_Load: %s\n", IMG_GetError());
      std::exit(1);
    }
    int32_t differing = 0;
    for (int32_t y = 0; y < kSide; ++y) {
      // The pitch counts bytes and may include padding, so the row's start is found in bytes
      // before the cast to 16-bit pixels.
      const auto* row = reinterpret_cast<const uint16_t*>(
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int32_t x = 0; x < kSide; ++x) {
        differing += row[x] != image.pixels[y * image.width + x] ? 1 : 0;
      }
    }
    if (differing != 0) {
      std::fprintf(stderr, "%s: %d pixels differ between the decoders\n", picture.label,
                   static_cast<int>(differing));
      std::exit(1);
    }
    SDL_FreeSurface(surface);
    zolt::FreeImage(image);
  }
}

// Counts pixels as items, so the reported rate is decoded pixels per second.
void SetPixels(benchmark::State& state, const BenchPicture& picture) {
  state.SetLabel(picture.label);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}

void BM_LoadPcx(benchmark::State& state) {
  // The argument is an index in the order MakePictures added the pictures.
  const BenchPicture& picture = Pictures()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    // A new image is loaded and freed in each pass, so allocation and release are timed, as they
    // are for the SDL surfaces.
    zolt::Image image;
    zolt::LoadPcx(picture.fileName, "", image);
    benchmark::DoNotOptimize(image.pixels);
    zolt::FreeImage(image);
  }
  SetPixels(state, picture);
}

void BM_IMG_Load(benchmark::State& state) {
  const BenchPicture& picture = Pictures()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    // Opening the file and converting to RGB565 both fall inside the timed loop, to match LoadPcx,
    // which also starts from a file name and ends with 16-bit pixels.
    SDL_Surface* surface = LoadRgb565Surface(SDL_RWFromFile(picture.fileName.c_str(), "rb"));
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
  SetPixels(state, picture);
}

void BM_DecodePcx(benchmark::State& state) {
  const BenchPicture& picture = Pictures()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    zolt::Image image;
    zolt::DecodePcx(picture.pcx.data(), static_cast<int32_t>(picture.pcx.size()), "", image);
    benchmark::DoNotOptimize(image.pixels);
    zolt::FreeImage(image);
  }
  SetPixels(state, picture);
}

void BM_IMG_LoadFromMemory(benchmark::State& state) {
  const BenchPicture& picture = Pictures()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    // The wrapper over the bytes is made afresh each time because LoadRgb565Surface closes it;
    // closing it leaves the picture's own bytes alone.
    SDL_Surface* surface = LoadRgb565Surface(
        SDL_RWFromConstMem(picture.pcx.data(), static_cast<int>(picture.pcx.size())));
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
  SetPixels(state, picture);
}

// Range 0: the photo-like picture; 1: the flat one.
BENCHMARK(BM_LoadPcx)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IMG_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePcx)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IMG_LoadFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zolt::StartLibrary();
  benchmark::Initialize(&argc, argv);
  // Leaves on a mistyped option before any folder or file has been made.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Read before MakePictures changes the current directory, so that it can be put back.
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = BenchFolder();
  MakePictures(folder);
  CheckBothAgree();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Step out of the folder before removing it, since some systems refuse to delete a current
  // directory.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  return 0;
}
