/*
 * Checks how the display opens, answers window messages, fits a frame into an area and changes
 * size, using a headless backend in place of a real screen. A typical test sets the display
 * globals, scripts the backend's answers, calls OpenDisplay and then reads back the requests,
 * window positions and message boxes that the backend recorded. The script has to come before the
 * call it is meant to influence. Because the settings and the recordings are global, the counts
 * and indexes in the expectations depend on what the fixture has already done. Paths that end the
 * run are checked with exit tests in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/image.h"
#include "display/present.h"
#include "display/window.h"
#include "display_fixture.h"
#include "platform/message_box.h"

namespace zolt {
namespace {

using headless::OverlayCall;
using platform::Rect;

class OpenDisplayTest : public test::DisplayTest {};

TEST_F(OpenDisplayTest, FullScreenSetUpIsSentByteForByte) {
  // Set before OpenDisplay, which picks the destination by it: the whole screen here, the client
  // area of a placed frame in windowed mode.
  fullScreenOverlay = true;
  windowTitle = "Brightpane Drizel";
  running = false;  // the window's creation sets it
  headless::SetOverlayCaps(platform::FOURCC_R565, 15, {platform::FOURCC_R565});
  OpenDisplay(640, 480);

  ASSERT_EQ(headless::SetupRequests().size(), 1u);
  // Fourteen words of four bytes give the leading 56. The destination 0, 0, 1023, 767 has
  // inclusive edges, while the source ends at 480 and 640, one past the last row and column. The
  // pitch 1280 is 640 pixels of two bytes, and 8 is the colour key. Comparing bytes also catches a
  // reordered or padded field, which a comparison by field names would miss.
  EXPECT_EQ(test::BytesOf(headless::SetupRequests()[0]),
            test::LittleEndianWords(
                {56, 0, 0, 1023, 767, 641, 481, 1280, 0x35363552, 8, 0, 480, 640, 0}));
  EXPECT_TRUE(headless::WindowPositions().empty());  // the frame is left where it is
  ASSERT_EQ(headless::CreatedWindows().size(), 1u);
  EXPECT_EQ(headless::CreatedWindows()[0].className, "DARIDUREZ");
  EXPECT_EQ(headless::CreatedWindows()[0].title, "Brightpane Drizel");
  EXPECT_TRUE(headless::CreatedWindows()[0].fillScreen);
  EXPECT_TRUE(running);
  EXPECT_TRUE(displayActive);
  EXPECT_EQ(screenWidth, 640);
  EXPECT_EQ(screenByteSize, 640 * 480 * 2);
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

// A failing first capabilities call is part of the normal path: it leads to a second call that
// brings a format list, and no box is shown as long as that one succeeds.
TEST_F(OpenDisplayTest, CapsAreAskedAgainWithAListWhenTheFirstCallFails) {
  headless::SetOverlayCaps(platform::FOURCC_R565, 3,
                           {platform::FourCc('Y', 'U', 'Y', '2'), platform::FOURCC_R565});
  OpenDisplay(640, 480);

  ASSERT_EQ(headless::CapsRequests().size(), 2u);
  // Thirteen words of four bytes make 52, so the first request carries its own size and zeros,
  // with no list offered yet.
  EXPECT_EQ(test::BytesOf(headless::CapsRequests()[0]),
            test::LittleEndianWords({52, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const platform::OverlayCaps& second = headless::CapsRequests()[1];
  // The count matches the two formats scripted above, and the list has to be non-null for the
  // backend to have somewhere to put them.
  EXPECT_EQ(second.sourceFormatCount, 2u);
  EXPECT_NE(second.sourceFormatList, 0u);
  const std::span<const uint32_t> formats = OverlaySourceFormats();
  EXPECT_EQ(std::vector<uint32_t>(formats.begin(), formats.end()),
            (std::vector<uint32_t>{platform::FourCc('Y', 'U', 'Y', '2'), platform::FOURCC_R565}));
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

TEST_F(OpenDisplayTest, CapsSucceedingAtOnceAreAskedOnceWithoutAList) {
  // Queues a success for the first capabilities call, so the fallback with a list is not taken and
  // OverlaySourceFormats has to cope with a null list by returning an empty span.
  headless::QueueOverlayResult(OverlayCall::kCaps, platform::HWVIDEO_DONE);
  OpenDisplay(640, 480);
  ASSERT_EQ(headless::CapsRequests().size(), 1u);
  EXPECT_EQ(overlayCaps.sourceFormatList, 0u);
  EXPECT_TRUE(OverlaySourceFormats().empty());
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

// OpenDisplay reports an overlay failure and carries on: in each case one box appears, the set-up
// is still requested once, and the display ends up running and active. Result codes without a text
// of their own, such as 3 from the initialisation or 5 from the set-up, fall back to "unknown
// error!".
TEST_F(OpenDisplayTest, EachOverlayFailureShowsItsBoxAndTheRestGoesOn) {
  struct Case {
    std::function<void()> script;
    const char* caption;
    const char* text;
    uint32_t style;
  };
  const Case cases[] = {
      {[] { headless::QueueOverlayResult(OverlayCall::kInit, 9); }, "HWVIDEO Error",
       "HWVIDEO_ERROR_USED", 0x4030},
      {[] { headless::QueueOverlayResult(OverlayCall::kInit, 2); }, "HWVIDEO Error",
       "HWVIDEO_ERROR", 0x4030},
      {[] { headless::QueueOverlayResult(OverlayCall::kInit, 4); }, "HWVIDEO Error",
       "HWVIDEO_ERROR_BACKGROUND", 0x4030},
      {[] { headless::QueueOverlayResult(OverlayCall::kInit, 6); }, "HWVIDEO Error",
       "HWVIDEO_ERROR_NO_HW", 0x4030},
      {[] { headless::QueueOverlayResult(OverlayCall::kInit, 3); }, "HWVIDEO Error",
       "unknown error!", 0x4030},
      {[] {
         // Two failures are needed here, since the first one merely triggers the second request
         // with a list; only when that fails too does the box appear.
         headless::QueueOverlayResult(OverlayCall::kCaps, 2);
         headless::QueueOverlayResult(OverlayCall::kCaps, 6);
       },
       "HWVIDEO Demo", "Can not get overlay capabilities!", 0x4030},
      {[] { headless::SetOverlayCaps(platform::FOURCC_LUT8, 3, {platform::FOURCC_R565}); },
       "Error!", "Sorry, we can not handle LUT8 modes...", 0x4000},
      {[] { headless::QueueOverlayResult(OverlayCall::kSetup, 5); }, "Basic BP", "unknown error!",
       0x4030},
      {[] { headless::QueueOverlayResult(OverlayCall::kSetup, 8); }, "Basic BP",
       "HWVIDEO_ERROR_LOW_VRAM", 0x4030},
      {[] { headless::QueueOverlayResult(OverlayCall::kSetup, 7); }, "Basic BP",
       "HWVIDEO_ERROR_PARAMETER", 0x4030},
  };
  for (const Case& c : cases) {
    // Without the reset, boxes and set-up requests from earlier cases would add up and break the
    // counts of one below. The script has to follow it, so that its result is still waiting when
    // OpenDisplay makes the call.
    ResetDisplay();
    c.script();
    OpenDisplay(640, 480);
    ASSERT_EQ(headless::ShownBoxes().size(), 1u) << c.caption;
    EXPECT_EQ(headless::ShownBoxes()[0].caption, c.caption);
    EXPECT_EQ(headless::ShownBoxes()[0].text, c.text);
    EXPECT_EQ(headless::ShownBoxes()[0].style, c.style) << c.caption;
    EXPECT_EQ(headless::SetupRequests().size(), 1u) << c.caption;
    EXPECT_TRUE(running && displayActive) << c.caption;
  }
}

TEST_F(OpenDisplayTest, ALut8ScreenGetsNoColourKey) {
  headless::SetOverlayCaps(platform::FOURCC_LUT8, 3, {platform::FOURCC_R565});
  OpenDisplay(640, 480);
  // With other screen formats the key is 8. Erasing the background paints whatever key the set-up
  // holds, so it has to paint 0 here as well.
  EXPECT_EQ(overlaySetup.colourKey, 0u);
  WindowProcedure(clientWindow, platform::WM_ERASEBACKGROUND, 0, 0);
  EXPECT_EQ(headless::PaintedColours(), std::vector<uint32_t>{0});
}

TEST_F(OpenDisplayTest, WindowedModePlacesTheFrameAndAimsAtItsClientArea) {
  OpenDisplay(640, 480);
  ASSERT_EQ(headless::WindowPositions().size(), 1u);
  const headless::WindowPosition& position = headless::WindowPositions()[0];
  EXPECT_EQ(position.x, 10);
  EXPECT_EQ(position.y, 10);
  EXPECT_EQ(position.cx, 641);
  EXPECT_EQ(position.cy, 481);
  // The edges are inclusive, so 10 to 650 is 641 pixels and 10 to 490 is 481, the same size as the
  // frame placed above.
  const Rect destination = headless::SetupRequests().back().destination;
  EXPECT_EQ(destination.left, 10);
  EXPECT_EQ(destination.bottom, 10);
  EXPECT_EQ(destination.right, 650);
  EXPECT_EQ(destination.top, 490);
  EXPECT_FALSE(headless::CreatedWindows()[0].fillScreen);
}

TEST_F(OpenDisplayTest, PitchIsRoundedUpWithTheAlignmentMask) {
  fullScreenOverlay = true;
  OpenDisplay(640, 480);
  // The mask runs through 0, 1, 3, 7 and so on up to 255. The row of 1280 bytes is five times 256,
  // already a multiple of every alignment tried, so rounding must leave it alone.
  for (uint32_t mask = 0; mask <= 255; mask = mask * 2 + 1) {
    overlayCaps.scanLineAlignment = mask;
    SetupOverlay(640, 480);
    EXPECT_EQ(overlaySetup.sourcePitch, 1280u) << mask;
  }
  struct Case {
    int32_t width;
    uint32_t mask, pitch;
  };
  // The pitch is two bytes per pixel, rounded up to a multiple of mask + 1. For 500 pixels and
  // mask 15, 1000 bytes become 1008; for 21 pixels and mask 3, 42 become 44; mask 0 leaves 42 as
  // it is.
  for (const Case& c : {Case{500, 15, 1008}, Case{500, 1023, 1024}, Case{21, 3, 44},
                        Case{21, 0, 42}, Case{1, 255, 256}}) {
    // Written after OpenDisplay, which fills overlayCaps itself; SetupOverlay reads the mask
    // afresh on each call.
    overlayCaps.scanLineAlignment = c.mask;
    SetupOverlay(c.width, 10);
    EXPECT_EQ(overlaySetup.sourcePitch, c.pitch) << c.width << " " << c.mask;
  }
}

TEST_F(OpenDisplayTest, NoMessageQueueEndsTheRunWith254) {
  headless::FailMessageQueue(true);
  // The exit happens in a child process, so the test program itself goes on. The text is searched
  // for anywhere in the child's standard error.
  EXPECT_EXIT(OpenDisplay(640, 480), ::testing::ExitedWithCode(254), "no message queue");
}

TEST_F(OpenDisplayTest, NoWindowEndsTheRunSayingSoOnStandardErrorAndInTheLog) {
  // The death test runs this test again in a new process, with a directory of its own; the
  // variable names ours to it (a variable already set comes from the parent process).
  setenv("ZOLT_DISPLAY_TEST_DIR", directory_.string().c_str(), 0);
  headless::FailWindowCreation(true);
  EXPECT_EXIT(
      {
        std::filesystem::current_path(std::getenv("ZOLT_DISPLAY_TEST_DIR"));
        OpenDisplay(640, 480);
      },
      ::testing::ExitedWithCode(kNoWindowExitCode),
      "^zolt: no window could be created: headless window system scripted to fail\n$");
  // The log line ends in a carriage return and a line feed, while the line on standard error ends
  // in a line feed alone.
  EXPECT_EQ(test::ReadWholeFile("ZOLT.LOG"),
            "Error DISPLAY ERROR ! No window could be created: headless window system scripted "
            "to fail\r\n");
  // Removed so that a later exit test in this process does not hand its child the name of this
  // test's directory.
  unsetenv("ZOLT_DISPLAY_TEST_DIR");
}

TEST_F(OpenDisplayTest, FramesLargerThanTheOverlayShowsEndTheRunWithOneLine) {
  headless::SetLargestOverlaySource(800, 600);
  // Each pair exceeds the limit by one pixel in a single direction, which shows that width and
  // height are checked separately. A frame of exactly 800 x 600 is still accepted below.
  for (const auto& [width, height] : {std::pair{801, 600}, std::pair{800, 601}}) {
    EXPECT_EXIT(OpenDisplay(width, height), ::testing::ExitedWithCode(kNoWindowExitCode),
                "^zolt: the display cannot show frames of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels \\(at most 800 x 600\\)\n$");
  }
  OpenDisplay(800, 600);
  EXPECT_TRUE(headless::ShownBoxes().empty());
  EXPECT_EQ(overlayResult, platform::HWVIDEO_DONE);
}

// Opens a full-screen display before each test, so clientWindow is valid and one set-up request is
// already recorded. A request caused by a message is therefore found at index 1.
class WindowProcedureTest : public test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    fullScreenOverlay = true;
    OpenDisplay(640, 480);
    headless::ClearShownBoxes();
  }
};

TEST_F(WindowProcedureTest, CloseClearsRunningAndPostsQuit) {
  // The 77 marks an answer from the default procedure: getting 0 back proves that the message was
  // handled here and not passed on.
  headless::SetDefaultWindowResult(77);
  EXPECT_EQ(WindowProcedure(clientWindow, platform::WM_CLOSE, 0, 0), 0u);
  EXPECT_FALSE(running);
  platform::Message message;
  // The quit message is posted to the queue, not handled on the spot, so it has to be fetched from
  // there.
  ASSERT_TRUE(platform::PeekMessage(message));
  EXPECT_EQ(message.code, platform::WM_QUIT);
  EXPECT_EQ(message.window, clientWindow);
  EXPECT_TRUE(headless::DefaultProcessedMessages().empty());
}

TEST_F(WindowProcedureTest, MovesAndSizesAimTheOverlayAtTheClientAreaFromThenOn) {
  const Rect moved{100, 50, 739, 529};
  headless::QueueWindowMoved(moved);
  PumpMessages();
  ASSERT_EQ(headless::SetupRequests().size(), 2u);
  // Index 0 is the request from OpenDisplay, so this is the one that the move caused.
  const platform::OverlaySetup& aimed = headless::SetupRequests()[1];
  EXPECT_EQ(aimed.destination.left, 100);
  EXPECT_EQ(aimed.destination.bottom, 50);
  EXPECT_EQ(aimed.destination.right, 739);
  EXPECT_EQ(aimed.destination.top, 529);
  // Only the destination changes.
  EXPECT_EQ(aimed.sourcePitch, 1280u);
  EXPECT_EQ(aimed.source.bottom, 480);

  const Rect sized{100, 50, 899, 649};
  headless::QueueWindowSized(sized);
  PumpMessages();
  EXPECT_EQ(overlaySetup.destination.right, 899);
  EXPECT_EQ(overlaySetup.destination.top, 649);
  // Aiming the overlay does not use the message up: moves and sizes still reach the default
  // procedure, unlike close and key messages.
  EXPECT_EQ(headless::DefaultProcessedMessages(),
            (std::vector<uint32_t>{platform::WM_MOVE, platform::WM_SIZE}));
}

// While OpenDisplay shows a box for a failed set-up, a move only leaves the failure in
// overlayResult and still returns the default procedure's answer, 77.
TEST_F(WindowProcedureTest, AFailedSetUpOnAMoveShowsNothing) {
  headless::QueueOverlayResult(OverlayCall::kSetup, platform::HWVIDEO_ERROR);
  headless::SetDefaultWindowResult(77);
  EXPECT_EQ(WindowProcedure(clientWindow, platform::WM_MOVE, 0, 0), 77u);
  EXPECT_EQ(overlayResult, platform::HWVIDEO_ERROR);
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

TEST_F(WindowProcedureTest, EraseBackgroundPaintsTheColourKey) {
  EXPECT_EQ(WindowProcedure(clientWindow, platform::WM_ERASEBACKGROUND, 0, 0), 0u);
  // The same 8 that the set-up request carries as its colour key; the two have to stay equal.
  EXPECT_EQ(headless::PaintedColours(), std::vector<uint32_t>{8});
  EXPECT_TRUE(headless::DefaultProcessedMessages().empty());
}

TEST_F(WindowProcedureTest, KeyMessagesAreConsumed) {
  headless::SetDefaultWindowResult(77);
  const platform::Message key = platform::KeyMessage(clientWindow, 0x10, false, false);
  EXPECT_EQ(WindowProcedure(clientWindow, key.code, key.first, key.second), 0u);
  // The 0x10 given to KeyMessage is 16, yet entry 81 is set, so the table is not indexed by that
  // number directly.
  EXPECT_EQ(KeyTable[81], 1);
  EXPECT_TRUE(headless::DefaultProcessedMessages().empty());
}

TEST_F(WindowProcedureTest, PaintAndOtherMessagesGoToTheDefaultProcedure) {
  headless::SetDefaultWindowResult(77);
  for (uint32_t message : {platform::WM_PAINT, uint32_t{0x0002}, uint32_t{0x1234}}) {
    EXPECT_EQ(WindowProcedure(clientWindow, message, 1, 2), 77u) << message;
  }
  EXPECT_EQ(headless::DefaultProcessedMessages(),
            (std::vector<uint32_t>{platform::WM_PAINT, 0x0002, 0x1234}));
  EXPECT_TRUE(running);
}

}  // namespace
}  // namespace zolt

namespace zolt {
namespace {

using platform::Rect;

// Rectangles are listed as left, bottom, right, top with inclusive edges, so 0 to 1919 is 1920
// pixels. For 4:3 on 1920 x 1080, the height allows a width of 1440; half of the remaining 480
// gives left 240, and 240 + 1439 gives right 1679. For 21 pixels at factor 8 in an area of 100,
// the width is 168, so left is -34 and right 133.
TEST(FitFrame, StretchesKeepsTheShapeOrRepeatsPixelsCentred) {
  struct Case {
    Rect area;
    int32_t width, height;
    FrameFit fit;
    int32_t zoom;
    Rect expected;
  };
  const Case cases[] = {
      {{0, 0, 1919, 1079}, 640, 480, FrameFit::kStretch, 1, {0, 0, 1919, 1079}},
      // 4:3 on 16:9: bars left and right.
      {{0, 0, 1919, 1079}, 640, 480, FrameFit::kKeepAspect, 1, {240, 0, 1679, 1079}},
      // 4:3 on a square: bars below and above.
      {{0, 0, 799, 799}, 640, 480, FrameFit::kKeepAspect, 1, {0, 100, 799, 699}},
      // The same shape fills the area; an area away from the origin keeps its place.
      {{100, 50, 899, 649}, 640, 480, FrameFit::kKeepAspect, 1, {100, 50, 899, 649}},
      {{0, 0, 1919, 1079}, 960, 540, FrameFit::kWholeFactor, 2, {0, 0, 1919, 1079}},
      // A leftover smaller than the factor: the extra pixel goes right and up.
      {{0, 0, 1000, 600}, 500, 300, FrameFit::kWholeFactor, 2, {0, 0, 999, 599}},
      {{0, 0, 1002, 602}, 500, 300, FrameFit::kWholeFactor, 2, {1, 1, 1000, 600}},
      // A frame larger than the area hangs over it evenly.
      {{0, 0, 99, 9}, 21, 1, FrameFit::kWholeFactor, 8, {-34, 1, 133, 8}},
  };
  for (const Case& c : cases) {
    const Rect r = FitFrame(c.area, c.width, c.height, c.fit, c.zoom);
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " fit "
                                      << static_cast<int>(c.fit) << " zoom " << c.zoom);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.top, c.expected.top);
  }
}

class DisplayModeTest : public test::DisplayTest {};

TEST_F(DisplayModeTest, AWindowAtFrameSizeIsSizedWhereItIsAndShowsTheFrameOverItsClientArea) {
  windowAtFrameSize = true;
  OpenDisplay(800, 600);
  // Unlike the plain windowed mode, which places its frame at 10, 10, this mode sends no position
  // at all.
  EXPECT_TRUE(headless::WindowPositions().empty());
  const platform::ScreenSize client = ClientAreaSize();
  EXPECT_EQ(client.width, 800);
  EXPECT_EQ(client.height, 600);
  const Rect& shown = headless::SetupRequests().back().destination;
  EXPECT_EQ(shown.right - shown.left + 1, 800);
  EXPECT_EQ(shown.top - shown.bottom + 1, 600);
  EXPECT_FALSE(headless::NearestScaling());
}

TEST_F(DisplayModeTest, OnADenseScreenAWindowAtFrameSizeRepeatsEveryPixel) {
  struct Case {
    int32_t screenHeight, scale;
  };
  // The scale is the number of whole times 1080 goes into the screen height, but at least 1: 2159
  // still gives 1, and 2160 gives 2.
  for (const Case& c : {Case{768, 1}, Case{1080, 1}, Case{1440, 1}, Case{2159, 1}, Case{2160, 2},
                        Case{3240, 3}, Case{4320, 4}}) {
    SCOPED_TRACE(c.screenHeight);
    EXPECT_EQ(WindowScaleFor(c.screenHeight), c.scale);
  }
  // Has to precede OpenDisplay, which derives windowScale from the screen height: 2160 gives 2, so
  // 640 x 480 becomes a client area of 1280 x 960.
  headless::SetScreenSize(3840, 2160);
  windowAtFrameSize = true;
  OpenDisplay(640, 480);
  EXPECT_EQ(windowScale, 2);
  EXPECT_EQ(ClientAreaSize().width, 1280);
  EXPECT_EQ(ClientAreaSize().height, 960);
  const Rect& shown = headless::SetupRequests().back().destination;
  EXPECT_EQ(shown.right - shown.left + 1, 1280);
  EXPECT_EQ(shown.top - shown.bottom + 1, 960);
  EXPECT_TRUE(headless::NearestScaling());
  // A frame of a new size keeps the pixels repeated.
  ResizeFrame(320, 240);
  EXPECT_TRUE(headless::NearestScaling());
  CloseDisplay();
  // Full screen is not a window at the frame's size, on any screen.
  fullScreenOverlay = true;
  // windowAtFrameSize is still set from before, so this also shows that full screen takes
  // precedence over it.
  OpenDisplay(640, 480);
  EXPECT_EQ(windowScale, 1);
  EXPECT_FALSE(headless::NearestScaling());
}

TEST_F(DisplayModeTest, AHostWindowIsAttachedAndAWholeFactorScalesByRepeatingPixels) {
  hostWindowId = 0x1c00007;
  frameFit = FrameFit::kWholeFactor;
  frameZoom = 2;
  OpenDisplay(512, 384);
  ASSERT_EQ(headless::CreatedWindows().size(), 1u);
  EXPECT_EQ(headless::CreatedWindows()[0].attachedTo, 0x1c00007u);
  // A window attached to a host is not positioned by the display code.
  EXPECT_TRUE(headless::WindowPositions().empty());
  EXPECT_TRUE(headless::NearestScaling());
  const Rect& shown = headless::SetupRequests().back().destination;
  EXPECT_EQ(shown.left, 0);
  // Twice 512 is 1024 and twice 384 is 768, so the inclusive edges are 1023 and 767.
  EXPECT_EQ(shown.right, 1023);
  EXPECT_EQ(shown.top, 767);

  // A new frame size: geometry, source and destination follow; no box is shown.
  headless::SetClientRect({0, 0, 799, 599});
  ResizeFrame(400, 300);
  EXPECT_EQ(screenWidth, 400);
  EXPECT_EQ(screenByteSize, 400 * 300 * 2);
  const platform::OverlaySetup& setup = headless::SetupRequests().back();
  EXPECT_EQ(setup.source.right, 400);
  EXPECT_EQ(setup.source.bottom, 300);
  EXPECT_EQ(setup.sourcePitch, 800u);
  EXPECT_EQ(setup.destination.right, 799);
  EXPECT_EQ(setup.destination.top, 599);
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

// A window that grows past what the overlay can show ends the run as a frame too large for
// it does at the start, instead of leaving the last frame frozen.
TEST_F(DisplayModeTest, AFrameSizeTheOverlayCannotTakeEndsTheRun) {
  hostWindowId = 0x1c00007;
  headless::SetLargestOverlaySource(8000, 8000);
  OpenDisplay(512, 384);
  headless::SetClientRect({0, 0, 32766, 32766});
  EXPECT_EXIT(ResizeFrame(16383, 16383), ::testing::ExitedWithCode(kNoWindowExitCode),
              "^zolt: the display cannot show frames of 16383 x 16383 pixels \\(at most 8000 x "
              "8000\\)\n$");
  // This frame is within the limit of 8000, so it is the failing set-up that ends the run. The
  // message then names the window too: edges 0 to 32766 are 32767 pixels.
  headless::QueueOverlayResult(headless::OverlayCall::kSetup, platform::HWVIDEO_ERROR_LOW_VRAM);
  EXPECT_EXIT(ResizeFrame(4000, 4000), ::testing::ExitedWithCode(kNoWindowExitCode),
              "^zolt: the display cannot show frames of 4000 x 4000 pixels in a window of 32767 "
              "x 32767 pixels\n$");
}

}  // namespace
}  // namespace zolt
