// Draws text with both faces, lines, circles, a rectangle and a triangle into an image and
// writes it out as a binary PPM picture.
//
//   draw_example FONTFILE OUTPUT.ppm
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "zolt.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 200;

// Widens the 5- or 6-bit channel to 8 bits, repeating its top bits so that the maximum
// becomes 255.
uint8_t Widen5(int32_t value) {
  return static_cast<uint8_t>(value << 3 | value >> 2);
}
uint8_t Widen6(int32_t value) {
  return static_cast<uint8_t>(value << 2 | value >> 4);
}

// Writes the image as "P6": a text header, then three bytes per pixel, row by row.
bool WritePpm(const zolt::Image& image, const std::string& fileName) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint16_t pixel = zolt::GetPixel(image, x, y);
      rgb.push_back(Widen5(zolt::rgb565::Red(pixel)));
      rgb.push_back(Widen6(zolt::rgb565::Green(pixel)));
      rgb.push_back(Widen5(zolt::rgb565::Blue(pixel)));
    }
  }
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out.flush());
}

void DrawPicture(const zolt::Image& image) {
  zolt::FillImageRGB(image, 0, 4, 8);  // dark blue

  // A fan of clipped lines from the lower left corner; some end outside the image.
  for (int32_t i = 0; i <= 12; ++i) {
    const auto colour = zolt::PackRGB(static_cast<uint16_t>(8 + i), 20, 4);
    zolt::DrawLineClip(image, 0, kHeight - 1, 40 * i - 80, 60, colour);
  }
  zolt::DrawLineRGB4(image, 10, 190, 90, 150, 31, 63, 0);

  // Circles: filled, outlined around it, and a traced one beside them.
  zolt::FillCircle(image, 250, 120, 40, zolt::PackRGB(28, 24, 2));
  zolt::DrawCircleRGBClip(image, 250, 120, 46, 31, 63, 31);
  zolt::DrawCircleStepRGBClip(image, 250, 120, 55, 10, 50, 31, 0.5);
  zolt::DrawCircleRGBClip(image, 318, 198, 30, 31, 10, 10);  // cut by two borders

  // A triangle and a frame around the whole picture.
  zolt::FillTriangleClip(image, 120, 180, 200, 80, 170, 195, zolt::PackRGB(6, 50, 12));
  zolt::DrawRectRGBClip(image, 0, 0, kWidth - 1, kHeight - 1, 31, 63, 31);

  // Text: the 8x16 face outlined, the 8x8 face at twice the size, then two pieces written
  // one after the other at the 8x8 cursor.
  zolt::DrawOutlinedText8x16(image, 12, 10, 31, 63, 31, "zolt draws text");
  zolt::SetTextScale(2);
  zolt::DrawText8x8(image, 12, 34, 31, 50, 0, "and shapes");
  zolt::SetTextScale(1);
  zolt::SetTextCursor8x8(12, 60);
  zolt::WriteText8x8(image, 20, 63, 20, "8x8 face, ");
  zolt::WriteText8x8(image, 31, 40, 10, "continued at the cursor");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: draw_example FONTFILE OUTPUT.ppm\n";
    return 2;
  }
  zolt::StartLibrary();
  zolt::LoadFont(argv[1]);  // a font file that cannot be opened ends the run with 103

  zolt::Image image;
  zolt::CreateImage(image, kWidth, kHeight, true);
  if (image.pixels == nullptr) {
    std::cerr << "draw_example: no memory for a " << kWidth << " x " << kHeight << " image\n";
    return 1;
  }
  DrawPicture(image);
  const bool written = WritePpm(image, argv[2]);
  zolt::FreeImage(image);
  zolt::ReportLeaks();
  if (!written) {
    std::cerr << "draw_example: cannot write \"" << argv[2] << "\"\n";
    return 1;
  }
  return 0;
}
