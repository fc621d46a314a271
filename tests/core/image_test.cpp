#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "platform/processor.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

TEST(InitImageGeometry, DerivesEveryFieldFromWidthAndHeight) {
  struct Case {
    int32_t width, height;
    int32_t byteSize, maxX, halfWidth, widthOdd, pitch, halfHeight, maxY;
  };
  // The columns follow the struct: 7 x 3 has 7 * 3 * 2 = 42 bytes, last column 6, half width 3,
  // odd width 1 and a pitch of 14 bytes. For width -3 the shift gives -2, where a division would
  // give -1.
  const Case cases[] = {
      {7, 3, 42, 6, 3, 1, 14, 1, 2},
      {640, 480, 614400, 639, 320, 0, 1280, 240, 479},
      {1, 1, 2, 0, 0, 1, 2, 0, 0},
      {0, 0, 0, -1, 0, 0, 0, 0, -1},
      {-3, 2, -12, -4, -2, -1, -6, 1, 1},  // arithmetic shift, remainder of signed division
      {65536, 32768, 0, 65535, 32768, 0, 131072, 16384, 32767},  // byteSize wraps in 32 bits
  };
  for (const Case& c : cases) {
    Image image;
    // The address is a marker and is never read through. It shows that setting the geometry leaves
    // the pixels, the ownership flag and the name alone.
    image.pixels = reinterpret_cast<uint16_t*>(0x1000);
    image.name = "kept";
    InitImageGeometry(image, c.width, c.height);
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(image.byteSize, c.byteSize);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.maxX, c.maxX);
    EXPECT_EQ(image.halfWidth, c.halfWidth);
    EXPECT_EQ(image.widthOdd, c.widthOdd);
    EXPECT_EQ(image.pitch, c.pitch);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.halfHeight, c.halfHeight);
    EXPECT_EQ(image.maxY, c.maxY);
    EXPECT_EQ(image.pixels, reinterpret_cast<uint16_t*>(0x1000));
    EXPECT_FALSE(image.allocated);
    EXPECT_EQ(image.name, "kept");
  }
}

TEST(CreateImage, ClearedImageIsBlackOwnedAndCounted) {
  const int32_t before = allocatedMemory;
  Image image;
  image.name = "frame";
  CreateImage(image, 5, 3, true);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_TRUE(image.allocated);
  EXPECT_EQ(image.name, "frame");
  // The total grows by the allocator's own figure for the block, which may be more than the 5 * 3
  // * 2 = 30 bytes needed.
  EXPECT_EQ(allocatedMemory - before, BlockSize(image.pixels));
  EXPECT_GE(BlockSize(image.pixels), 30);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(image.pixels[i], 0);
  FreeImage(image);
  EXPECT_EQ(allocatedMemory, before);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_FALSE(image.allocated);
  EXPECT_EQ(image.width, 5);  // geometry is kept
}

// Frames are copied whole every frame; blocks at different offsets within their pages copy
// much slower, so every frame-sized block starts on a page.
TEST(CreateImage, FrameSizedImagesStartOnAPage) {
  const int32_t before = allocatedMemory;
  Image frames[3];
  for (Image& frame : frames) {
    CreateImage(frame, 640, 480, true);
    ASSERT_NE(frame.pixels, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frame.pixels) % 4096, 0u);
    EXPECT_EQ(frame.pixels[640 * 480 - 1], 0);
  }
  // Each block counts as its own usable size, which an allocator may round differently.
  EXPECT_EQ(allocatedMemory - before, BlockSize(frames[0].pixels) + BlockSize(frames[1].pixels) +
                                          BlockSize(frames[2].pixels));
  for (Image& frame : frames) FreeImage(frame);
  EXPECT_EQ(allocatedMemory, before);
}

#ifdef __linux__
// A black image that nothing draws into (the background, only read) holds no pages of its own:
// they read as zeros all the same, and take memory again only where written.
TEST(CreateImage, ClearedFrameHoldsNoPagesUntilWritten) {
  Image image;
  CreateImage(image, 640, 480, true);
  ASSERT_NE(image.pixels, nullptr);
  const auto bytes = static_cast<std::size_t>(image.byteSize);
  std::vector<unsigned char> resident((bytes + 4095) / 4096);
  ASSERT_EQ(mincore(image.pixels, bytes, resident.data()), 0);
  EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }),
            0);
  EXPECT_TRUE(
      std::all_of(image.pixels, image.pixels + 640 * 480, [](uint16_t p) { return p == 0; }));
  image.pixels[640 * 240] = 0xF800;
  EXPECT_EQ(image.pixels[640 * 240], 0xF800);
  EXPECT_EQ(image.pixels[640 * 240 + 1], 0);
  FreeImage(image);
}
#endif

TEST(FreeImage, ReleasesOnlyOwnedMemoryAndOnlyOnce) {
  uint16_t borrowed[4] = {};
  Image view;
  InitImageGeometry(view, 2, 2);
  // The pixels are set by hand and `allocated` stays false, which is what tells FreeImage to leave
  // them alone.
  view.pixels = borrowed;
  const int32_t before = allocatedMemory;
  FreeImage(view);
  EXPECT_EQ(view.pixels, borrowed);
  EXPECT_EQ(allocatedMemory, before);

  Image owned;
  CreateImage(owned, 4, 4, false);
  FreeImage(owned);
  // The first call has cleared the pointer and the flag, so the second finds nothing to release
  // and takes nothing off the total.
  FreeImage(owned);
  EXPECT_EQ(allocatedMemory, before);
}

// Takes the allocator's place and refuses each request.
void* FailingReallocate(void*, std::size_t) {
  return nullptr;
}

using CreateImageWithoutMemory = test::InTempDir;

// A failed request writes an entry to the log in the current directory, hence the temporary
// folder.
TEST_F(CreateImageWithoutMemory, LeavesNullPixelsButAllocatedSet) {
  const ReallocateFunction previous = SetReallocateFunction(FailingReallocate);
  Image image;
  CreateImage(image, 8, 8, true);  // the clear is skipped: nothing to fill
  // The replacement holds for the whole process, so it is taken back before anything else can
  // allocate.
  SetReallocateFunction(previous);
  EXPECT_EQ(image.pixels, nullptr);
  // `allocated` is no proof that there are pixels: after a failed request only the pointer tells.
  // FreeImage must therefore accept this state and leave the total unchanged.
  EXPECT_TRUE(image.allocated);
  const int32_t before = allocatedMemory;
  FreeImage(image);
  EXPECT_FALSE(image.allocated);
  EXPECT_EQ(allocatedMemory, before);
}

TEST(FillImage, FillsEveryPixelWhateverTheGroupRemainder) {
  // The widths lie on and around multiples of 4, so a fill that works in groups has to finish
  // remainders of different lengths.
  for (int32_t width : {1, 3, 4, 5, 7, 8, 9}) {
    // One guard word beyond the image shows that nothing past byteSize is written.
    std::vector<uint16_t> memory(static_cast<std::size_t>(width) + 1, 0xAAAA);
    Image image;
    InitImageGeometry(image, width, 1);
    image.pixels = memory.data();
    FillImage(image, 0x1234);
    for (int32_t x = 0; x < width; ++x) EXPECT_EQ(memory[x], 0x1234) << "width " << width;
    EXPECT_EQ(memory[width], 0xAAAA) << "width " << width;
  }
}

TEST(FillImageRGB, AddsShiftedChannelsSoOverflowCarries) {
  struct Case {
    uint16_t r, g, b, colour;
  };
  // The colour is (r << 11) + (g << 5) + b, and the channels are not masked. For 1, 2, 3 that is
  // 0x0800 + 0x0040 + 0x0003 = 0x0843, and a green of 64 carries into red as 0x0800.
  const Case cases[] = {
      {31, 63, 31, 0xFFFF}, {0, 64, 0, 0x0800}, {0, 0, 32, 0x0020},
      {1, 2, 3, 0x0843},    {32, 0, 0, 0x0000},  // bit 16 falls out of the 16-bit sum
  };
  for (const Case& c : cases) {
    uint16_t pixels[3] = {};
    Image image;
    InitImageGeometry(image, 3, 1);
    image.pixels = pixels;
    FillImageRGB(image, c.r, c.g, c.b);
    EXPECT_EQ(pixels[2], c.colour) << c.r << " " << c.g << " " << c.b;
  }
}

using platform::CpuPath;
using platform::CpuPathName;

class ScreenBufferTest : public ::testing::Test {
 protected:
  // The screen's size is global, so it goes back to 0 x 0 for the tests that follow.
  void TearDown() override { SetScreenGeometry(0, 0); }
  // Every path this run can take, narrowest first.
  static std::vector<CpuPath> EveryPath() {
    std::vector<CpuPath> paths;
    for (CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
      // A path the processor lacks is left out, because running its instructions would end the
      // program.
      if (platform::CpuPathRuns(path)) paths.push_back(path);
    }
    return paths;
  }
};

TEST_F(ScreenBufferTest, CopyMovesWholeBlocksAndLeavesTheRemainder) {
  struct Case {
    int32_t width, height, copiedBytes;
  };
  // 640 x 480 is exactly 2400 blocks; 100 x 75 is 58 blocks and 152 bytes left; 127 pixels
  // are less than one block.
  const Case cases[] = {{640, 480, 614400}, {100, 75, 14848}, {127, 1, 0}, {128, 1, 256}};
  for (CpuPath path : EveryPath()) {
    const platform::ScopedCpuPath scope(path);
    for (const Case& c : cases) {
      SetScreenGeometry(c.width, c.height);
      // screenByteSize follows from the geometry, so it is read only after SetScreenGeometry.
      const std::size_t words = static_cast<std::size_t>(screenByteSize) / 2;
      std::vector<uint16_t> source(words), destination(words, 0xBEEF);
      // Neighbouring words differ, so a block copied to the wrong place is noticed.
      for (std::size_t i = 0; i < words; ++i) source[i] = static_cast<uint16_t>(i * 7 + 1);
      CopyScreenBuffer(source.data(), destination.data());
      // A block is 256 bytes or 128 words. Words past the last whole block must keep the 0xBEEF
      // they started with.
      const std::size_t copiedWords = static_cast<std::size_t>(c.copiedBytes) / 2;
      for (std::size_t i = 0; i < words; ++i) {
        ASSERT_EQ(destination[i], i < copiedWords ? source[i] : 0xBEEF)
            << c.width << " x " << c.height << " word " << i << " path " << CpuPathName(path);
      }
      // The whole copy takes the remainder too, and nothing past the screen's bytes.
      std::vector<uint16_t> whole(words + 1, 0xBEEF);
      // The extra word at the end of `whole` is a guard against writing past the screen.
      CopyWholeScreenBuffer(source.data(), whole.data());
      EXPECT_TRUE(std::equal(source.begin(), source.end(), whole.begin())) << c.width;
      EXPECT_EQ(whole[words], 0xBEEF);
    }
  }
}

TEST_F(ScreenBufferTest, FillStoresWholeBlocksAndLeavesTheRemainder) {
  for (CpuPath path : EveryPath()) {
    const platform::ScopedCpuPath scope(path);
    SetScreenGeometry(100, 75);
    for (uint16_t colour : {0x1234, 0xFFFF, 0x0000}) {  // two-byte and byte-fill colours
      std::vector<uint16_t> pixels(7500, 0xBEEF);
      FillScreenBuffer(pixels.data(), colour);
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        // 100 x 75 is 7500 words. 58 blocks of 128 words fill 7424 of them and the last 76 stay as
        // they were.
        ASSERT_EQ(pixels[i], i < 7424 ? colour : 0xBEEF)
            << "colour " << colour << " word " << i << " path " << CpuPathName(path);
      }
    }
    for (uint16_t colour : {0x1234, 0x0000}) {
      SetScreenGeometry(10, 10);  // 200 bytes: not one block
      std::vector<uint16_t> small(100, 0xBEEF);
      FillScreenBuffer(small.data(), colour);
      for (uint16_t word : small) EXPECT_EQ(word, 0xBEEF) << "path " << CpuPathName(path);
    }
  }
}

}  // namespace
}  // namespace zolt
