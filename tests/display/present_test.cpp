/*
 * Checks the way of a 16-bit frame from memory to the overlay, and where the message pump stops.
 * PresentTest opens a display with a chosen pitch, fills a frame with counting pixel values,
 * presents it and compares the bytes that the headless back end received. Results queued for the
 * overlay calls stand for failures, and the counts of begun, ended and presented updates show how
 * far a frame got. PumpTest queues keys together with quit or close messages and checks which of
 * them one pump takes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "core/image.h"
#include "display/present.h"
#include "display/window.h"
#include "display_fixture.h"

namespace zolt {
namespace {

using headless::OverlayCall;

class PresentTest : public test::DisplayTest {
 protected:
  // Opens a full-screen display whose set-up declares the pitch that the mask gives.
  void Open(int32_t width, int32_t height, uint32_t alignmentMask) {
    // The mode and the capabilities must be in place before OpenDisplay, which works out the pitch
    // from them: 500 pixels are 1000 bytes, and mask 1023 rounds them up to 1024.
    fullScreenOverlay = true;
    headless::SetOverlayCaps(platform::FourCc('B', 'G', 'R', '4'), alignmentMask,
                             {platform::FOURCC_R565});
    OpenDisplay(width, height);
    frame.assign(static_cast<std::size_t>(width) * height, 0);
    // Neighbouring pixels differ, so a shifted row or a lost pixel shows in the comparison. The
    // values start at 1 and wrap after 65535, which a 640 x 480 frame passes several times.
    std::iota(frame.begin(), frame.end(), uint16_t{1});
  }
  // Joins two bytes, low byte first. The offset counts bytes in the presented buffer, so it has to
  // include the pitch, and the byte after it must exist too.
  uint16_t PresentedWord(std::size_t byteOffset) const {
    const std::vector<uint8_t>& bytes = headless::LastPresentedFrame();
    return static_cast<uint16_t>(bytes[byteOffset] | bytes[byteOffset + 1] << 8);
  }
  std::vector<uint16_t> frame;
};

TEST_F(PresentTest, ContiguousRowsAreCopiedAsOneBlock) {
  Open(640, 480, 15);
  ASSERT_EQ(overlaySetup.sourcePitch, 1280u);
  PresentFrame(frame.data());
  ASSERT_EQ(headless::PresentedFrameCount(), 1);
  ASSERT_EQ(headless::LastPresentedFrame().size(), frame.size() * 2);
  EXPECT_EQ(std::memcmp(headless::LastPresentedFrame().data(), frame.data(), frame.size() * 2), 0);
}

// Frames are copied whole into the buffer; it starts on a page, as the frames do.
TEST_F(PresentTest, UpdateBuffersStartOnAPage) {
  Open(640, 480, 15);
  // Each begin is matched by an end before the next one, so buffers handed out after an earlier
  // update are checked as well.
  for (int update = 0; update < 3; ++update) {
    void* buffer = nullptr;
    uint32_t flag = 1;
    ASSERT_EQ(platform::BeginOverlayUpdate(buffer, flag), platform::HWVIDEO_DONE);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer) % 4096, 0u) << update;
    platform::EndOverlayUpdate();
  }
}

// A block here is 256 bytes: 20 x 10 pixels are 400 bytes, one block and 144 bytes over. A copy
// that moved whole blocks only would lose that tail.
TEST_F(PresentTest, AFrameThatEndsInPartOfABlockIsCopiedWhole) {
  for (const auto& [width, height] :
       {std::pair{20, 10}, std::pair{400, 300}, std::pair{490, 266}}) {
    ResetDisplay();
    Open(width, height, 1);  // rows back to back; the bytes end 144, 128 and 72 into a block
    PresentFrame(frame.data());
    const std::vector<uint8_t>& bytes = headless::LastPresentedFrame();
    ASSERT_EQ(bytes.size(), frame.size() * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), frame.data(), bytes.size()), 0) << width << " x " << height;
    CloseDisplay();
  }
}

TEST_F(PresentTest, RowsLandAtTheDeclaredPitch) {
  Open(500, 4, 1023);
  ASSERT_EQ(overlaySetup.sourcePitch, 1024u);
  PresentFrame(frame.data());
  const std::vector<uint8_t>& bytes = headless::LastPresentedFrame();
  ASSERT_EQ(bytes.size(), 4u * 1024);
  for (std::size_t y = 0; y < 4; ++y) {
    EXPECT_EQ(std::memcmp(&bytes[y * 1024], &frame[y * 500], 1000), 0) << y;
    // Bytes 1000 to 1023 of each row lie between the row's end and the pitch. They must keep the
    // back end's fill value, which shows that the copy writes pixels only.
    for (std::size_t gap = y * 1024 + 1000; gap < (y + 1) * 1024; ++gap) {
      ASSERT_EQ(bytes[gap], headless::kUnwrittenByte) << gap;
    }
  }
  EXPECT_EQ(PresentedWord(1024), frame[500]);
}

// An overlay that reads the frame where it is gets it without an update and without a copy.
TEST_F(PresentTest, AnOverlayThatReadsFramesInPlaceGetsThemWithoutAnUpdate) {
  Open(500, 4, 1023);
  headless::ShowFramesInPlace(true);
  PresentFrame(frame.data());
  EXPECT_EQ(headless::FramesShownInPlace(), 1);
  EXPECT_EQ(headless::BeginUpdateCount(), 0);
  EXPECT_EQ(headless::PresentedFrameCount(), 1);
  // The last pixel of the frame: row 3 starts at 3 * 1024, and pixel 499 lies 998 bytes further
  // on.
  EXPECT_EQ(PresentedWord(3 * 1024 + 2 * 499), frame[3 * 500 + 499]);
  headless::ShowFramesInPlace(false);  // one that cannot takes the next through an update
  PresentFrame(frame.data());
  EXPECT_EQ(headless::FramesShownInPlace(), 1);
  EXPECT_EQ(headless::EndUpdateCount(), 1);
  EXPECT_EQ(headless::PresentedFrameCount(), 2);
}

TEST_F(PresentTest, AFailedBeginDropsTheFrameButStillEndsTheUpdate) {
  Open(640, 480, 15);
  // One result is queued, so it fails the first begin only and the second PresentFrame meets a
  // working overlay.
  headless::QueueOverlayResult(OverlayCall::kBeginUpdate, platform::HWVIDEO_ERROR_USED);
  PresentFrame(frame.data());
  EXPECT_EQ(headless::BeginUpdateCount(), 1);
  EXPECT_EQ(headless::EndUpdateCount(), 1);
  EXPECT_EQ(headless::PresentedFrameCount(), 0);
  PresentFrame(frame.data());  // the next frame tries again
  EXPECT_EQ(headless::PresentedFrameCount(), 1);
}

TEST_F(PresentTest, AFailedSetUpDropsEveryFrame) {
  // Queued before Open, because OpenDisplay makes the set-up call that takes this result.
  headless::QueueOverlayResult(OverlayCall::kSetup, platform::HWVIDEO_ERROR_LOW_VRAM);
  Open(640, 480, 15);
  PresentFrame(frame.data());
  EXPECT_EQ(headless::EndUpdateCount(), 1);
  EXPECT_EQ(headless::PresentedFrameCount(), 0);
}

TEST_F(PresentTest, PresentScreenBufferShowsScreenBufferAndNothingWhileItIsNull) {
  Open(640, 480, 15);
  screenBuffer = nullptr;
  PresentScreenBuffer();
  EXPECT_EQ(headless::PresentedFrameCount(), 1);
  // With no screen buffer the update still runs but nothing is copied. Multiplying by 0x101 puts
  // the same byte in both halves of the word, as 0xAB would become 0xABAB.
  EXPECT_EQ(PresentedWord(0), uint16_t(headless::kUnwrittenByte * 0x101));
  screenBuffer = frame.data();
  PresentScreenBuffer();
  // The frame belongs to the fixture and dies with it, so the global must not go on pointing at
  // it.
  screenBuffer = nullptr;
  EXPECT_EQ(PresentedWord(2 * 1000), frame[1000]);
}

class PumpTest : public test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenDisplay(640, 480);
  }
};

// The first pump takes Q and the quit message and leaves W waiting. A quit message by itself does
// not clear running; handling a close request does.
TEST_F(PumpTest, QuitEndsThePumpOnlyAndWhatFollowsWaitsForTheNext) {
  headless::QueueKey(0x10, false);
  headless::QueueQuit();
  headless::QueueKey(0x11, false);
  PumpMessages();
  EXPECT_EQ(KeyTable[81], 1);
  EXPECT_EQ(KeyTable[87], 0);
  EXPECT_TRUE(running);
  EXPECT_EQ(headless::WaitingMessageCount(), 1u);
  PumpMessages();
  EXPECT_EQ(KeyTable[87], 1);
  EXPECT_EQ(headless::WaitingMessageCount(), 0u);
}

TEST_F(PumpTest, ACloseRequestStopsTheLoopAndItsQuitEndsThePump) {
  RequestStop();  // the program's own request stops the loop without a message
  EXPECT_FALSE(running);
  EXPECT_EQ(headless::WaitingMessageCount(), 0u);
  // Set again so that the check after the pump proves the effect of the close and not that of
  // RequestStop.
  running = true;
  headless::QueueClose();
  headless::QueueKey(0x01, false);
  PumpMessages();
  EXPECT_FALSE(running);
  EXPECT_EQ(KeyTable[27], 1);  // queued before the WM_QUIT that the close posted
  EXPECT_EQ(headless::WaitingMessageCount(), 0u);
}

}  // namespace
}  // namespace zolt
