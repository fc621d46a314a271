// PCX files written by widely used tools decode exactly, and the writer's files read back
// exactly in those tools and in the loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/image.h"
#include "images/pcx.h"
#include "images/pcx_writer.h"
#include "pcx_fixture.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::PixelsOf;
using test::Truncated;

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, three bytes a pixel
};

// Rows of random colours in stretches of random length, so that the files hold single values
// of every byte, runs, and runs longer than one run code can hold.
Picture RandomPicture(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> stretch(1, 90);
  Picture picture{width, height, {}};
  picture.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width;) {
      const uint8_t colour[3] = {static_cast<uint8_t>(byte(random)),
                                 static_cast<uint8_t>(byte(random)),
                                 static_cast<uint8_t>(byte(random))};
      const int32_t length = random() % 2 == 0 ? 1 : stretch(random);
      for (int32_t i = 0; i < length && x < width; ++i, ++x) {
        picture.rgb.insert(picture.rgb.end(), colour, colour + 3);
      }
    }
  }
  return picture;
}

void WritePpm(const std::string& fileName, const Picture& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  test::WriteWholeFile(fileName, header + std::string(picture.rgb.begin(), picture.rgb.end()));
}

// The pixels of a binary PPM file with a maximum of 255, as the tools write it.
Picture ReadPpm(const std::string& fileName) {
  const std::string bytes = test::ReadWholeFile(fileName);
  Picture picture;
  int maximum = 0;
  int consumed = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &maximum,
                  &consumed) != 3 ||
      maximum != 255) {
    return {};
  }
  picture.rgb.assign(bytes.begin() + consumed + 1, bytes.end());
  return picture;
}

// Runs a shell command in the working directory; false when it fails.
bool RunTool(const std::string& command) {
  return std::system((command + " 2>tool-errors.txt").c_str()) == 0;
}

bool ToolExists(const std::string& tool) {
  return RunTool("command -v " + tool + " >/dev/null");
}

// Every pixel of the image is the truncated colour of the picture's pixel; the padding column
// of an odd width is black.
void ExpectTruncatedPixels(const Image& image, const Picture& picture, const std::string& what) {
  const int32_t paddedWidth = picture.width + picture.width % 2;
  ASSERT_EQ(image.width, paddedWidth) << what;
  ASSERT_EQ(image.height, picture.height) << what;
  std::vector<uint16_t> expected;
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < paddedWidth; ++x) {
      if (x == picture.width) {
        expected.push_back(0);
        continue;
      }
      const uint8_t* rgb =
          picture.rgb.data() + (static_cast<std::size_t>(y) * picture.width + x) * 3;
      expected.push_back(Truncated(rgb[0], rgb[1], rgb[2]));
    }
  }
  EXPECT_EQ(PixelsOf(image), expected) << what;
}

struct ToolCase {
  const char* tool;
  const char* command;  // makes picture.pcx from picture.ppm
};

const ToolCase kWriters[] = {
    {"ppmtopcx", "ppmtopcx -24bit picture.ppm > picture.pcx"},
    {"convert", "convert picture.ppm -type TrueColor PCX:picture.pcx"},
};

const int32_t kSizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {7, 5}, {64, 4}, {65, 9}, {130, 3}, {201, 6}};

using PcxToolsTest = test::PictureTest;

TEST_F(PcxToolsTest, FilesOfWidelyUsedWritersDecodeExactly) {
  uint32_t seed = 1;
  for (const ToolCase& writer : kWriters) {
    ASSERT_TRUE(ToolExists(writer.tool)) << writer.tool << " is missing: run scripts/setup.sh";
    for (const auto& size : kSizes) {
      const Picture picture = RandomPicture(size[0], size[1], seed++);
      const std::string what = std::string(writer.tool) + " " + std::to_string(size[0]) + " x " +
                               std::to_string(size[1]);
      WritePpm("picture.ppm", picture);
      ASSERT_TRUE(RunTool(writer.command))
          << what << ": " << test::ReadWholeFile("tool-errors.txt");
      Image image;
      LoadPcx("picture.pcx", "", image);
      ExpectTruncatedPixels(image, picture, what);
      FreeImage(image);
    }
  }
  EXPECT_EQ(Held(), 0);
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));
}

TEST_F(PcxToolsTest, WrittenFilesReadBackExactlyInOtherReadersAndInTheLoader) {
  const char* const readers[] = {"pcxtoppm picture.pcx > back.ppm",
                                 "convert picture.pcx ppm:back.ppm"};
  uint32_t seed = 100;
  for (const auto& size : kSizes) {
    const Picture picture = RandomPicture(size[0], size[1], seed++);
    const std::vector<uint8_t> pcx = EncodePcx(picture.width, picture.height, picture.rgb);
    const std::string what = std::to_string(size[0]) + " x " + std::to_string(size[1]);
    ASSERT_TRUE(WritePcxFile("picture.pcx", pcx)) << what;
    // Plane lines padded to an even length, as the format asks.
    EXPECT_EQ(pcx[66] | (pcx[67] << 8), size[0] + size[0] % 2) << what;
    for (const char* reader : readers) {
      ASSERT_TRUE(RunTool(reader)) << reader << ": " << test::ReadWholeFile("tool-errors.txt");
      const Picture back = ReadPpm("back.ppm");
      EXPECT_EQ(back.width, picture.width) << what << " " << reader;
      EXPECT_EQ(back.height, picture.height) << what << " " << reader;
      EXPECT_EQ(back.rgb, picture.rgb) << what << " " << reader;
    }
    Image image;
    LoadPcx("picture.pcx", "", image);
    ExpectTruncatedPixels(image, picture, what);
    FreeImage(image);
  }
  EXPECT_EQ(Held(), 0);
}

TEST_F(PcxToolsTest, AnImageWrittenAndLoadedAgainKeepsEveryPixel) {
  std::mt19937 random(7);
  for (const int32_t width : {1, 2, 5, 70}) {
    Image image;
    CreateImage(image, width, 3, false);
    for (int32_t i = 0; i < width * 3; ++i) image.pixels[i] = static_cast<uint16_t>(random());
    const std::vector<uint8_t> pcx = EncodePcx(image);
    Image back;
    DecodePcx(pcx.data(), static_cast<int32_t>(pcx.size()), "back.pcx", back);
    ASSERT_EQ(back.width, width + width % 2);
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < back.width; ++x) {
        const uint16_t expected = x < width ? image.pixels[y * width + x] : 0;
        EXPECT_EQ(back.pixels[y * back.width + x], expected) << width << " at " << x << "," << y;
      }
    }
    FreeImage(back);
    FreeImage(image);
  }
  EXPECT_EQ(Held(), 0);
}

TEST(EncodePcx, RefusesSizesTheFormatCannotHoldAndShortPixelData) {
  const std::vector<uint8_t> rgb(12, 0);
  EXPECT_TRUE(EncodePcx(0, 1, rgb).empty());
  EXPECT_TRUE(EncodePcx(1, 0, rgb).empty());
  EXPECT_TRUE(EncodePcx(65537, 1, std::vector<uint8_t>(65537 * 3)).empty());
  EXPECT_TRUE(EncodePcx(5, 1, rgb).empty());
  EXPECT_EQ(EncodePcx(4, 1, rgb).size(), 128u + 3 * 2);  // one run code per plane line
  EXPECT_TRUE(EncodePcx(Image{}).empty());
}

}  // namespace
}  // namespace zolt
