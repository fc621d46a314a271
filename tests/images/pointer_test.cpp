/*
 * Loads, shows, hides, draws and releases the pointer sprite, comparing a small frame pixel by
 * pixel. The pointer's state lives in globals that outlast a test, so the fixture supplies a
 * sprite file beforehand and puts the globals back afterwards. InitPointer comes before
 * DrawPointer, which paints at pointerX and pointerY, and FreePointer gives the memory back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "core/pointer_state.h"
#include "images/pointer.h"
#include "pcx_fixture.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::PixelsOf;

// "Arrow.spr" of 2 x 2 pixels: white, black (transparent), black, red.
const std::string kArrowFile =
    std::string("\xFF\xFF\x00\x00\x00\x00\x00\xF8", 8) + std::string("\x02\x00\x02\x00", 4);

// Differs from the sprite's white, red and black, so a skipped pixel can be told from a painted
// one.
constexpr uint16_t kFill = 0x1234;

class PointerTest : public test::PictureTest {
 protected:
  // The frame is made before the running total is noted, so that Held() counts the pointer.
  void SetUp() override {
    CreateImage(frame_, 3, 3, false);
    FillImage(frame_, kFill);
    PictureTest::SetUp();
    // Must follow PictureTest::SetUp, which enters the temporary directory that the file belongs
    // in.
    test::WriteWholeFile("Arrow.spr", kArrowFile);
  }
  void TearDown() override {
    // Runs even after a test has freed the sprite itself, so a second call must do no harm. It has
    // to precede PictureTest::TearDown, which expects a total of 0; the frame goes last, because
    // freeing it earlier would push that total below 0.
    FreePointer();
    PointerSprite = Image{};
    pointerUseSprite = false;
    pointerVisible = true;
    pointerX = 0;
    pointerY = 0;
    PictureTest::TearDown();
    FreeImage(frame_);
  }
  Image frame_;
};

TEST_F(PointerTest, InitPointerLoadsArrowSprAndFreePointerReleasesIt) {
  // Hidden first, so that the visible state expected below can only come from InitPointer.
  ShowPointer(false);
  InitPointer(true);
  EXPECT_TRUE(pointerUseSprite);
  EXPECT_TRUE(pointerVisible);
  EXPECT_EQ(PointerSprite.width, 2);
  EXPECT_EQ(PointerSprite.height, 2);
  EXPECT_EQ(PointerSprite.name, "Arrow.spr");
  EXPECT_GT(Held(), 0);
  FreePointer();
  EXPECT_EQ(PointerSprite.pixels, nullptr);
  EXPECT_EQ(Held(), 0);
}

TEST_F(PointerTest, WithoutTheSpriteNothingIsLoadedOrReleased) {
  std::filesystem::remove("Arrow.spr");  // would end the run if it were loaded
  ShowPointer(false);
  InitPointer(false);
  EXPECT_FALSE(pointerUseSprite);
  EXPECT_TRUE(pointerVisible);
  EXPECT_EQ(PointerSprite.pixels, nullptr);
  FreePointer();
  EXPECT_EQ(Held(), 0);
}

TEST_F(PointerTest, DrawPointerPutsTheHotSpotAtThePositionSkippingBlack) {
  InitPointer(true);
  DrawPointer(frame_);
  EXPECT_EQ(PixelsOf(frame_), (std::vector<uint16_t>{0xFFFF, kFill, kFill,  //
                                                     kFill, 0xF800, kFill,  //
                                                     kFill, kFill, kFill}));
  // Clipped at the frame's edge.
  FillImage(frame_, kFill);
  // The sprite's top left pixel lands on the frame's last one; its red pixel would fall at (3, 3),
  // outside.
  pointerX = 2;
  pointerY = 2;
  DrawPointer(frame_);
  EXPECT_EQ(PixelsOf(frame_), (std::vector<uint16_t>{kFill, kFill, kFill,  //
                                                     kFill, kFill, kFill,  //
                                                     kFill, kFill, 0xFFFF}));
}

TEST_F(PointerTest, DrawPointerDrawsNothingWhenHiddenOrNotUsingTheSprite) {
  InitPointer(true);
  ShowPointer(false);
  DrawPointer(frame_);
  EXPECT_EQ(PixelsOf(frame_), std::vector<uint16_t>(9, kFill));
  // Releases the loaded sprite before PointerSprite is overwritten below; otherwise its block
  // would be lost and TearDown would find it still counted.
  FreePointer();

  InitPointer(false);
  PointerSprite = Image{};
  CreateImage(PointerSprite, 1, 1, true);  // a picture there, but not to be used
  PointerSprite.pixels[0] = 0xFFFF;
  EXPECT_TRUE(pointerVisible);
  DrawPointer(frame_);
  EXPECT_EQ(PixelsOf(frame_), std::vector<uint16_t>(9, kFill));
  // Freed by hand, since this picture was not loaded by InitPointer.
  FreeImage(PointerSprite);
}

}  // namespace
}  // namespace zolt
