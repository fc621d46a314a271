/*
 * Runs the whole program on the headless back end, which plays queued keys, window sizes and
 * pointer messages to it and records the windows, boxes, beeps and frames that come out. A test
 * either calls RunDrizel for a complete run, or goes through StartUp, RunFrame and ShutDown in
 * that order to look at the Program between turns. The library's state (key table, pacing, memory
 * count) and the back end's script are global, so the fixtures put them back between tests. Runs
 * that must end the process are death tests, judged by exit code and standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/display_mode.h"
#include "app/drizel.h"
#include "app/glyph_atlas.h"
#include "app/options.h"
#include "app/rain.h"
#include "platform/back_end.h"
#include "platform/headless/script.h"
#include "platform/terminal.h"
#include "support/assets_dir.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

namespace fs = std::filesystem;
using zolt::headless::QueueKey;

// Scan codes as QueueKey takes them, which are not indexes into KeyTable; for those the tests use
// kKeyEscape, kKeyQ and the like.
constexpr uint8_t kScanEscape = 0x01;
constexpr uint8_t kScanQ = 0x10;

// A working directory holding the program's three files, and a fresh headless back end.
class DrizelTest : public zolt::test::InTempDir {
 protected:
  // The base class comes first, since the program's files are copied into the temporary directory
  // that it makes. The key table and pointerUsed are globals of the library: a key or a pointer
  // move left from an earlier test would otherwise act in this one.
  void SetUp() override {
    InTempDir::SetUp();
    zolt::test::CopyProgramFiles();
    zolt::headless::ResetScript();
    zolt::ClearKeyTable();
    zolt::pointerUsed = false;
  }
  // Pacing is global and can be left on by a test, for example by a Q press or a default rate, so
  // it is turned off here whatever the test did.
  void TearDown() override {
    zolt::SetFrameRate(0);
    InTempDir::TearDown();
  }

  Program program_;
};

TEST_F(DrizelTest, EscapeEndsTheRunWithNothingLeftBehind) {
  // The key waits in the queue before the run begins, so the first turn finds it. That turn still
  // shows its frame, which is why one frame is expected below and not none.
  QueueKey(kScanEscape, false);
  EXPECT_EQ(RunDrizel({}), 0);
  ASSERT_EQ(zolt::headless::CreatedWindows().size(), 1u);
  EXPECT_EQ(zolt::headless::CreatedWindows()[0].title, "Brightpane Drizel");
  EXPECT_TRUE(zolt::headless::CreatedWindows()[0].fillScreen);
  ASSERT_EQ(zolt::headless::ShownBoxes().size(), 1u);  // the welcome box, no leak report
  const zolt::headless::ShownBox& welcome = zolt::headless::ShownBoxes()[0];
  EXPECT_EQ(welcome.caption, "Welcome");
  EXPECT_EQ(welcome.text,
            "...to Brightpane Drizel Demo alpha 1 !!\rUsage DRIZELFS [xdim] [ydim] [speed]\r"
            "see readme.txt ");
  EXPECT_EQ(welcome.style, 0x4030u);
  EXPECT_EQ(zolt::headless::PresentedFrameCount(), 1);
  EXPECT_TRUE(zolt::headless::IdlePriorityRequested());
  // The library counts the memory it has handed out; 0 after the run means that images, glyphs and
  // the rest were all given back. Other tests check the same after ShutDown.
  EXPECT_EQ(zolt::allocatedMemory, 0);
  EXPECT_FALSE(fs::exists("ZOLT.LOG"));
  EXPECT_FALSE(zolt::pacingOn);
  EXPECT_FALSE(zolt::pointerVisible);
}

TEST_F(DrizelTest, ClosingTheWindowEndsTheRunToo) {
  zolt::headless::QueueClose();
  EXPECT_EQ(RunDrizel({"320", "200", "0"}), 0);
  EXPECT_FALSE(zolt::running);
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

TEST_F(DrizelTest, FirstFramesShowGreenGlyphsThatMoveDown) {
  StartUp(program_, {"320", "240", "0"});
  RunFrame(program_);
  // Copied, because after the next RunFrame the same call gives the newer frame, and the two are
  // compared below.
  const std::vector<uint8_t> first = zolt::headless::LastPresentedFrame();
  RunFrame(program_);
  const std::vector<uint8_t>& second = zolt::headless::LastPresentedFrame();
  int green = 0;
  for (std::size_t i = 0; i + 1 < second.size(); i += 2) {
    // A frame is RGB565 in bytes, the low byte first, and green is the six bits from bit 5: the
    // bytes E0 07 make 0x07E0, whose green is 63. Above 20 of 63 a pixel counts as green.
    const uint16_t pixel = static_cast<uint16_t>(second[i] | second[i + 1] << 8);
    if (((pixel >> 5) & 63) > 20) ++green;
  }
  // At least 2% of the frame must be green: more than 1536 of its 76800 pixels.
  EXPECT_GT(green, 320 * 240 / 50);
  EXPECT_NE(first, second);
  ShutDown(program_);
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

TEST_F(DrizelTest, EscapeStillLetsTheTurnHandleItsKeys) {
  StartUp(program_, {"320", "200", "0"});
  // Both keys are pending in the same turn. RunFrame returns false for Escape, but only after the
  // turn has acted on Q, which the single beep and the pacing show.
  QueueKey(kScanQ, false);
  QueueKey(kScanEscape, false);
  EXPECT_FALSE(RunFrame(program_));
  EXPECT_EQ(zolt::headless::Beeps().size(), 1u);
  EXPECT_EQ(zolt::headless::Beeps()[0], (zolt::headless::Tone{1440, 20}));
  EXPECT_TRUE(zolt::pacingOn);  // Q turned pacing on
  // HandleKeys clears the entries of Q, W and E once it has acted on them; the one for Escape
  // stays set.
  EXPECT_NE(zolt::KeyTable[kKeyEscape], 0);
  ShutDown(program_);
}

// The pacing state before the keys, the keys pending, and the state after.
struct KeyCase {
  // Also the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores only, as GoogleTest requires.
  const char* name;
  // The two are independent: useSystemTimer says which method paces (false is polling) and keeps
  // its value while pacing is off, ready for the next time it is turned on.
  bool pacingBefore, systemTimerBefore;
  std::vector<int> keys;
  bool pacingAfter, systemTimerAfter;
  std::size_t beeps;
};

// Names the case; the default printer would dump the record's bytes, padding included.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

// Calls HandleKeys alone, with no Program and no files, so it needs no temporary directory. The
// key table is not cleared here: the test relies on HandleKeys leaving the three keys at 0 for the
// next case.
class KeyActionTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { zolt::headless::ResetScript(); }
  void TearDown() override { zolt::SetFrameRate(0); }
};

TEST_P(KeyActionTest, ActsInTheOrderQWE) {
  const KeyCase& c = GetParam();
  zolt::SetFrameRate(0);  // off, polling selected
  // Set after SetFrameRate(0), which selects polling and would undo it, and before the call that
  // turns pacing on, so that pacing starts with the method of the case.
  zolt::useSystemTimer = c.systemTimerBefore;
  if (c.pacingBefore) zolt::SetFrameRate(kKeyFrameRate);
  // The order in which the keys are set here plays no part, since the table holds only which are
  // down; the order of the actions is that of HandleKeys.
  for (int key : c.keys) zolt::KeyTable[key] = 1;
  HandleKeys(false);
  EXPECT_EQ(zolt::pacingOn, c.pacingAfter);
  EXPECT_EQ(zolt::useSystemTimer, c.systemTimerAfter);
  EXPECT_EQ(zolt::headless::Beeps().size(), c.beeps);
  for (int key : {kKeyQ, kKeyW, kKeyE}) EXPECT_EQ(zolt::KeyTable[key], 0);
}

// Q turns pacing on if it is off and beeps either way, W turns it off and selects polling, and E
// changes the method and leaves pacing on. The cases with Q and W together fix the order: Q then W
// ends off, whereas W then Q would end with pacing on.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyActionTest,
    ::testing::Values(
        KeyCase{"QWhileOnOnlyBeeps", true, true, {kKeyQ}, true, true, 1},
        KeyCase{"QWhileOffPacesByTheSelectedMethod", false, false, {kKeyQ}, true, false, 1},
        KeyCase{"WWhileOffDoesNothing", false, false, {kKeyW}, false, false, 0},
        KeyCase{"WWhileOnTurnsOffAndSelectsPolling", true, true, {kKeyW}, false, false, 0},
        KeyCase{"QAndWFromOffEndOff", false, false, {kKeyQ, kKeyW}, false, false, 1},
        KeyCase{"QAndWFromOnEndOff", true, true, {kKeyQ, kKeyW}, false, false, 1},
        KeyCase{"EFromOffPacesWithTheOtherMethod", false, false, {kKeyE}, true, true, 0},
        KeyCase{"EFromSystemTimerSwitchesToPolling", true, true, {kKeyE}, true, false, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(DrizelTest, RateZeroStartsUnpacedAndQThenPacesByPolling) {
  StartUp(program_, {"320", "200", "0"});
  EXPECT_FALSE(zolt::pacingOn);
  EXPECT_FALSE(zolt::useSystemTimer);
  // Written straight into the table, past the message queue, because only HandleKeys is under test
  // from here on and no turn is run.
  zolt::KeyTable[kKeyQ] = 1;
  HandleKeys(false);
  EXPECT_TRUE(zolt::pacingOn);
  EXPECT_FALSE(zolt::useSystemTimer);
  ShutDown(program_);
}

TEST_F(DrizelTest, TheRateOptionTakesThePlaceOfThePositionalRate) {
  // The positional 50 is still taken as an argument, but the rate of the option stands, even when
  // that is 0.
  StartUp(program_, {"--rate", "0", "--no-welcome", "320", "200", "50"});
  EXPECT_EQ(program_.frame.rate, 0);
  EXPECT_FALSE(zolt::pacingOn);
  ShutDown(program_);
}

TEST_F(DrizelTest, AWindowOfTheFrameSizeWithoutTheWelcomeBox) {
  StartUp(program_, {"--window", "--no-welcome", "800", "600", "0"});
  ASSERT_EQ(zolt::headless::CreatedWindows().size(), 1u);
  EXPECT_FALSE(zolt::headless::CreatedWindows()[0].fillScreen);
  EXPECT_TRUE(zolt::headless::ShownBoxes().empty());
  EXPECT_EQ(zolt::ClientAreaSize().width, 800);
  EXPECT_EQ(zolt::ClientAreaSize().height, 600);
  EXPECT_EQ(program_.frame.width, 800);
  EXPECT_FALSE(zolt::headless::SystemPointerShown());
  ShutDown(program_);
  // The pointer that StartUp hid over the window is shown again by ShutDown, not left to the end
  // of the process.
  EXPECT_TRUE(zolt::headless::SystemPointerShown());
}

TEST_F(DrizelTest, AZoomedFrameFollowsTheWindowAndIsLaidOutAgainAfterAResize) {
  // With a zoom the frame's size comes from the window and not from the 640 x 480 given here. 512
  // / 21 makes 24 columns.
  StartUp(program_, {"--zoom", "2", "640", "480", "0"});
  EXPECT_EQ(program_.frame.width, 512);  // the 1024 x 768 screen halved
  EXPECT_EQ(program_.frame.height, 384);
  EXPECT_EQ(program_.frameImage.width, 512);
  EXPECT_EQ(program_.frame.columnCount, 24);
  EXPECT_TRUE(zolt::headless::NearestScaling());
  RunFrame(program_);
  EXPECT_EQ(zolt::headless::LastPresentedFrame().size(), 512u * 384 * 2);

  // The corners of the rectangle are inclusive, so 0 to 799 by 0 to 599 is a window of 800 x 600
  // and, at zoom 2, a frame of 400 x 300 with 400 / 21 = 19 columns. One turn takes the message,
  // makes both images anew and lays the rain out again.
  zolt::headless::QueueWindowSized({0, 0, 799, 599});
  RunFrame(program_);
  EXPECT_EQ(program_.frame.width, 400);
  EXPECT_EQ(program_.frame.height, 300);
  EXPECT_EQ(program_.frameImage.width, 400);
  EXPECT_EQ(program_.backgroundImage.height, 300);
  EXPECT_EQ(program_.frame.columnCount, 19);
  EXPECT_EQ(zolt::screenWidth, 400);
  const zolt::platform::OverlaySetup& setup = zolt::headless::SetupRequests().back();
  // The two rectangles count differently: the source's right edge is one past its last pixel (400
  // for 400 columns), the destination's is the last pixel itself (799 for 800).
  EXPECT_EQ(setup.source.right, 400);
  EXPECT_EQ(setup.destination.right, 799);
  RunFrame(program_);
  EXPECT_EQ(zolt::headless::LastPresentedFrame().size(), 400u * 300 * 2);
  ShutDown(program_);
  // Also shows that the images of the first size were released when the resize replaced them.
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

TEST_F(DrizelTest, AFrameOfAnySizeIsClearedAndShownWhole) {
  // 400 x 300 and 490 x 266 end 128 and 72 bytes into a 256-byte block.
  StartUp(program_, {"--zoom", "2", "--no-welcome", "640", "480", "0"});
  for (const zolt::platform::Rect& window :
       {zolt::platform::Rect{0, 0, 799, 599}, zolt::platform::Rect{0, 0, 979, 531}}) {
    zolt::headless::QueueWindowSized(window);
    RunFrame(program_);
    SCOPED_TRACE(testing::Message() << program_.frame.width << " x " << program_.frame.height);
    // The window has to have been followed before the pixels mean anything: 979 + 1 = 980 gives a
    // frame 490 wide.
    ASSERT_EQ(program_.frame.width * 2, window.right + 1);
    // Glyph pixels everywhere, then a frame without a glyph: every pixel is background.
    zolt::FillImage(program_.frameImage, 0xFFFF);
    // Without columns the turn draws no glyph, so whatever is not 0 afterwards is left from the
    // 0xFFFF fill. The columns are kept and put back because the next window size goes on with the
    // same program.
    const std::vector<RainColumn> rain = program_.rain.columns;
    program_.rain.columns.clear();
    RunFrame(program_);
    program_.rain.columns = rain;
    const std::vector<uint8_t>& shown = zolt::headless::LastPresentedFrame();
    ASSERT_EQ(shown.size(),
              static_cast<std::size_t>(program_.frame.width) * program_.frame.height * 2);
    // The frame shown is counted in bytes and the program's own image below in pixels, so the
    // first total is twice the second. Both are checked, as a tail left uncleared could sit in
    // either.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), static_cast<std::ptrdiff_t>(shown.size()));
    EXPECT_EQ(
        std::count(program_.frameImage.pixels,
                   program_.frameImage.pixels + program_.frame.width * program_.frame.height, 0),
        program_.frame.width * program_.frame.height);
  }
  ShutDown(program_);
}

TEST_F(DrizelTest, ASaverWindowHasNoWelcomeBoxNoBeepAndAFrameOfItsSize) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--window-id", "0x1c00007"}, std::vector<std::string>{"--root"}}) {
    // Two runs share this test, and the reset empties the list of created windows, which must hold
    // exactly one after each start.
    zolt::headless::ResetScript();
    StartUp(program_, arguments);
    ASSERT_EQ(zolt::headless::CreatedWindows().size(), 1u);
    EXPECT_EQ(zolt::headless::CreatedWindows()[0].attachedTo,
              arguments[0] == "--root" ? zolt::headless::kRootWindowId : 0x1c00007u);
    EXPECT_TRUE(zolt::headless::ShownBoxes().empty());
    EXPECT_EQ(program_.frame.width, 1024);
    EXPECT_EQ(program_.frame.height, 768);
    zolt::KeyTable[kKeyQ] = 1;
    // The argument tells HandleKeys that the rain runs in a saver window, where keys make no
    // sound; in the program's own window the same Q beeps once.
    HandleKeys(InSaverWindow(program_.options));
    EXPECT_TRUE(zolt::headless::Beeps().empty());
    ShutDown(program_);
  }
}

TEST_F(DrizelTest, ASaverWindowZoomsByItsHeightUnlessAZoomIsGiven) {
  struct Case {
    std::vector<std::string> arguments;
    int32_t screenWidth, screenHeight, zoom;
  };
  const Case cases[] = {
      {{"--root"}, 1920, 1080, 2},
      {{"--root"}, 3840, 2160, 4},
      {{"--window-id", "0x1c00007"}, 2560, 1440, 3},
      {{"--root", "--zoom", "1"}, 1920, 1080, 1},
      {{"--zoom", "auto", "--no-welcome"}, 3840, 2160, 4},
  };
  for (const Case& c : cases) {
    zolt::headless::ResetScript();
    // Each row starts from a new Program, since the fixture's member would carry over the state of
    // the run before. The screen size is set before StartUp, which takes the zoom and the frame's
    // size from it.
    program_ = Program{};
    zolt::headless::SetScreenSize(c.screenWidth, c.screenHeight);
    StartUp(program_, c.arguments);
    SCOPED_TRACE(c.arguments[0] + " at " + std::to_string(c.screenHeight));
    EXPECT_EQ(zolt::frameZoom, c.zoom);
    // Whole-number division: at zoom 3 a 2560 pixel wide screen gives a frame of 853, and the
    // pixel left over belongs to no frame column.
    EXPECT_EQ(program_.frame.width, c.screenWidth / c.zoom);
    EXPECT_EQ(program_.frame.height, c.screenHeight / c.zoom);
    EXPECT_TRUE(zolt::headless::NearestScaling());
    // Rows at the glyphs' own pitch, as many columns as the frame holds.
    EXPECT_EQ(program_.rain.layout.rowHeight, 24.0);
    // The limit of 60 columns for positional sizes does not hold here: at zoom 1 a 1920 pixel wide
    // frame has 1920 / 21 = 91 columns.
    EXPECT_EQ(program_.rain.layout.columnCount, program_.frame.width / 21);
    ShutDown(program_);
  }
}

TEST_F(DrizelTest, ASaverWindowThatChangesItsSizeGetsTheZoomOfItsNewHeight) {
  zolt::headless::SetScreenSize(1920, 1080);
  StartUp(program_, {"--window-id", "0x1c00007"});
  EXPECT_EQ(zolt::frameZoom, 2);
  // The settings' preview: 320 x 200 at zoom 1, 15 columns, 8 whole rows and one cut.
  zolt::headless::QueueWindowSized({0, 0, 319, 199});
  // The size message changes the zoom as well as the frame in this one turn. Eight rows of 24
  // pixels fill 192 of the 200, and lastCell 9 includes the ninth row that shows only its top 8
  // pixels.
  RunFrame(program_);
  EXPECT_EQ(zolt::frameZoom, 1);
  EXPECT_EQ(program_.frame.width, 320);
  EXPECT_EQ(program_.frame.height, 200);
  EXPECT_EQ(program_.rain.columns.size(), 15u);
  EXPECT_EQ(program_.rain.layout.lastCell, 9);
  zolt::headless::QueueWindowSized({0, 0, 1919, 1079});
  RunFrame(program_);
  EXPECT_EQ(zolt::frameZoom, 2);
  EXPECT_EQ(program_.frame.width, 960);
  EXPECT_EQ(program_.frame.height, 540);
  // 960 / 21 gives 45, so the rain's columns are rebuilt when the window grows too, and not only
  // cut down when it shrinks.
  EXPECT_EQ(program_.rain.columns.size(), 45u);
  RunFrame(program_);
  EXPECT_EQ(zolt::headless::LastPresentedFrame().size(), 960u * 540 * 2);
  ShutDown(program_);
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

TEST_F(DrizelTest, WithoutOptionsTheFrameIsTheDocumentedOneOnAnyScreen) {
  zolt::headless::SetScreenSize(3840, 2160);
  StartUp(program_, {"--no-welcome"});
  EXPECT_EQ(program_.frame.width, 640);
  EXPECT_EQ(program_.frame.height, 480);
  // Without a zoom or a saver window the rain keeps the layout of twenty rows over the frame's
  // height, 480 / 20 = 24 pixels each, whatever the screen's size.
  EXPECT_EQ(program_.rain.layout, TwentyRowLayout(640, 480, 30));
  EXPECT_FALSE(zolt::headless::NearestScaling());
  ShutDown(program_);
}

// Counts the lit pixels of the last frame shown whose red channel outweighs green, and the
// others.
std::pair<int, int> RedAndOtherPixels() {
  const std::vector<uint8_t>& frame = zolt::headless::LastPresentedFrame();
  int red = 0, other = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); i += 2) {
    const uint16_t pixel = static_cast<uint16_t>(frame[i] | frame[i + 1] << 8);
    // Black is unlit and counts for neither side. Red has five bits and green six, so red is
    // doubled to compare them: pure red 0xF800 gives 62 against 0, pure green 0x07E0 gives 0
    // against 63.
    if (pixel == 0) continue;
    ((pixel >> 11) * 2 > ((pixel >> 5) & 63) ? red : other) += 1;
  }
  return {red, other};
}

TEST_F(DrizelTest, TheColourOptionReTintsTheGlyphs) {
  StartUp(program_, {"--colour", "red", "320", "240", "0"});
  RunFrame(program_);
  RunFrame(program_);
  const auto [red, other] = RedAndOtherPixels();
  EXPECT_GT(red, 320 * 240 / 50);
  EXPECT_GT(red, 4 * other);
  ShutDown(program_);
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

TEST_F(DrizelTest, AGlyphSourceReplacesTheSheet) {
  // One glyph: a full block, so every lit cell of the rain is a 14 x 20 rectangle.
  std::string block = "@ 0\n";
  // Ten rows of seven characters, drawn at twice their size: 7 x 10 becomes the 14 x 20 block.
  for (int row = 0; row < 10; ++row) block += "#######\n";
  zolt::test::WriteWholeFile("block.txt", block);
  StartUp(program_, {"--glyphs", "block.txt", "--no-welcome", "320", "240", "0"});
  RunFrame(program_);
  // The file defines one glyph only, yet this entry far from the first is filled from it. Its
  // image is 18 wide: the 14 of the block, one pixel of glow on either side, and two more columns
  // that stay empty.
  ASSERT_EQ(glyphs[3][7].width, 18);
  int full = 0;
  for (int32_t y = 0; y < glyphs[3][7].height; ++y) {
    for (int32_t x = 0; x < glyphs[3][7].width; ++x)
      full += zolt::GetPixel(glyphs[3][7], x, y) != 0;
  }
  EXPECT_EQ(full, 16 * 22 - 4);  // the block, its glow all round, less the glow's corners
  ShutDown(program_);
  EXPECT_EQ(zolt::allocatedMemory, 0);
}

using DrizelDeathTest = DrizelTest;

TEST_F(DrizelDeathTest, ABrokenGlyphFileIsRefusedBeforeAnyWindow) {
  // The third line has three characters where seven are needed, which is the 3 after the file name
  // in the message. The pattern is anchored at both ends, so nothing else may be written to
  // standard error.
  zolt::test::WriteWholeFile("broken.txt", "@ 0\n#######\n###\n");
  EXPECT_EXIT(StartUp(program_, {"--glyphs", "broken.txt"}),
              ::testing::ExitedWithCode(kUsageExitCode),
              "^drizel: broken.txt:3: a row must be 7 characters of '#' and '.'\n$");
  // A sheet that is only its header: the line says why.
  const std::string sheet = zolt::test::ReadWholeFile("letters4.pcx");
  // A PCX header is 128 bytes long, so the cut keeps the declared size of 200 x 240 and none of
  // the pixel data.
  zolt::test::WriteWholeFile("header.pcx", sheet.substr(0, 128));
  EXPECT_EXIT(
      {
        StartUp(program_, {"--glyphs", "header.pcx"});
      },
      ::testing::ExitedWithCode(kUsageExitCode),
      "^drizel: header.pcx: cut short: its data holds 0 of the 240 rows of the 200 x 240 pixels "
      "its header declares\n$");
}

// A pointer sprite whose trailer asks for more than the frames need is named, with that size,
// when the frames then find no memory: it is the file to look at.
TEST_F(DrizelDeathTest, FramesWithoutMemoryNameAPointerSpriteThatAskedForMore) {
  // Two 16-bit numbers, low byte first: E8 03 is 0x03E8, or 1000, for the width and again for the
  // height. At two bytes a pixel that makes the 2000000 bytes of the message.
  zolt::test::WriteWholeFile("Arrow.spr", std::string("\xE8\x03\xE8\x03", 4));  // 1000 x 1000
  EXPECT_EXIT(
      {
        // The frames' blocks, 640 x 480 pixels each, are not to be had.
        zolt::SetReallocateFunction([](void* block, std::size_t size) {
          return size == 640 * 480 * 2 ? nullptr : std::realloc(block, size);
        });
        StartUp(program_, {"--no-welcome"});
      },
      ::testing::ExitedWithCode(kNoFrameMemoryExitCode),
      "^drizel: not enough memory for two frames of 640 x 480 pixels; Arrow\\.spr asked for "
      "1000 x 1000 pixels \\(2000000 bytes\\)\n$");
}

TEST_F(DrizelDeathTest, AnUnknownOptionEndsTheRunBeforeAnyWindow) {
  EXPECT_EXIT(RunDrizel({"--nonsense", "800", "600"}), ::testing::ExitedWithCode(kUsageExitCode),
              "unknown option \"--nonsense\"");
  // A minus sign before a number does not make an option: "-5" is read as the height and refused
  // as a value.
  EXPECT_EXIT(RunDrizel({"800", "-5"}), ::testing::ExitedWithCode(kUsageExitCode),
              "frame height -5");
}

TEST_F(DrizelDeathTest, MissingPointerFileEndsWith103BeforeAnyWindow) {
  fs::remove("Arrow.spr");
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's log lands in this directory
  EXPECT_EXIT(RunDrizel({}), ::testing::ExitedWithCode(103), "Arrow\\.spr");
  EXPECT_EQ(zolt::test::ReadWholeFile("ZOLT.LOG"),
            "Error I/O ERROR " + zolt::readAccessText + "\r\rFile : Arrow.spr\r\n");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
}

TEST_F(DrizelDeathTest, AssetThatIsNoRegularFileEndsWith103AtOnce) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const char* asset : zolt::test::kProgramFiles) {
    for (const zolt::test::NotARegularFile& kind : zolt::test::NotRegularFiles()) {
      SCOPED_TRACE(std::string(asset) + " as " + kind.kind);
      // The asset is kept in memory so that it can be written back after the round; otherwise the
      // next round would fail on the file spoiled in this one.
      const std::string kept = zolt::test::ReadWholeFile(asset);
      fs::remove(asset);
      kind.make(asset);
      EXPECT_EXIT(
          {
            const zolt::test::HangGuard guard;
            RunDrizel({});
          },
          ::testing::ExitedWithCode(103), "file not open on \"" + std::string(asset) + "\"");
      // The log was written by the child process, which works in the same directory in this style,
      // and it names the asset without the folders searched.
      EXPECT_EQ(zolt::test::ReadWholeFile("ZOLT.LOG"),
                "Error I/O ERROR " + zolt::readAccessText + "\r\rFile : " + asset + "\r\n");
      fs::remove(asset);
      // A log left here could satisfy the next round's check even if that child wrote none.
      fs::remove("ZOLT.LOG");
      zolt::test::WriteWholeFile(asset, kept);
    }
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
}

// Refuses only blocks of exactly 128000 bytes, the size of one 320 x 200 frame at two bytes a
// pixel; all other sizes go to realloc, so the start gets as far as the frames.
void* RefuseFrames(void* block, std::size_t size) {
  return size == 320 * 200 * 2 ? nullptr : std::realloc(block, size);
}

TEST_F(DrizelDeathTest, NoMemoryForTheFramesEndsTheRunBeforeTheLoop) {
  zolt::SetReallocateFunction(RefuseFrames);
  EXPECT_EXIT(RunDrizel({"320", "200"}), ::testing::ExitedWithCode(kNoFrameMemoryExitCode),
              "not enough memory for two frames of 320 x 200");
  // The allocator was replaced in the test process itself, so it must be put back: other tests
  // here also start with frames of 320 x 200.
  zolt::SetReallocateFunction(nullptr);
}

// The program's three files in a folder that DRIZEL_DATA_DIR names, the working directory
// empty.
class DrizelDataDirTest : public DrizelTest {
 protected:
  // The base class copies the files into the working directory; they are then moved, not copied,
  // so that a file can be found only through the variable.
  void SetUp() override {
    DrizelTest::SetUp();
    fs::create_directory("data");
    for (const char* name : zolt::test::kProgramFiles) {
      fs::rename(name, fs::path("data") / name);
    }
    data_ = fs::absolute("data").string();
    setenv(kDataDirVariable, data_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv(kDataDirVariable);
    // The folder list is a global that a run fills in. Left alone, it would still name this test's
    // directory in later tests.
    zolt::dataFolders.clear();
    DrizelTest::TearDown();
  }

  std::string data_;
};

TEST_F(DrizelDataDirTest, RunsFromAnEmptyFolderWithItsFilesInTheDataFolder) {
  QueueKey(kScanEscape, false);
  EXPECT_EQ(RunDrizel({}), 0);
  EXPECT_EQ(zolt::headless::PresentedFrameCount(), 1);
  EXPECT_EQ(zolt::allocatedMemory, 0);
  EXPECT_FALSE(fs::exists("ZOLT.LOG"));
  EXPECT_FALSE(fs::exists("data/ZOLT.LOG"));
}

TEST_F(DrizelDataDirTest, FileInNoPlaceEndsWith103NamingThePlacesSearched) {
  fs::remove("data/Fonts.fnt");
  GTEST_FLAG_SET(death_test_style, "fast");  // the child's log lands in this directory
  // The path goes through RegexLiteral because it becomes part of a pattern, where a dot or
  // another special character would otherwise not stand for itself.
  EXPECT_EXIT(RunDrizel({}), ::testing::ExitedWithCode(103),
              "file not open on \"Fonts\\.fnt\" .*searched the current directory, \"" +
                  zolt::test::RegexLiteral(data_) + "\"");
  // The log goes to the working directory, not to the data folder, even when the data folder is
  // where the file was expected.
  EXPECT_EQ(zolt::test::ReadWholeFile("ZOLT.LOG"),
            "Error I/O ERROR " + zolt::readAccessText + "\r\rFile : Fonts.fnt\r\n");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
}

TEST(DataFolders, TheVariableThenTheShareFolderBesideTheProgram) {
  struct Case {
    const char* dataDir;
    const char* programFolder;
    std::vector<std::string> folders;
  };
  // The share folder is found from the program's own folder, beside it: /opt/rain/bin leads to
  // /opt/rain/share/drizel. The variable's folder comes before it when both are there, and with
  // neither the list is empty.
  const Case cases[] = {
      {nullptr, "/opt/rain/bin", {"/opt/rain/share/drizel"}},
      {"/data", "/opt/rain/bin", {"/data", "/opt/rain/share/drizel"}},
      {"", "/usr/bin", {"/usr/share/drizel"}},  // an empty variable names no folder
      {"data", "", {"data"}},                   // the program's place unknown
      {nullptr, "", {}},
  };
  for (const Case& c : cases) {
    // The share folder is a path the program makes, with the system's own separators.
    std::vector<std::string> folders = c.folders;
    // When the program's folder is known, the share folder is the last entry, and only that one is
    // converted; the variable's text is expected just as it was given.
    if (!folders.empty() && c.programFolder[0] != '\0') {
      folders.back() = fs::path(folders.back()).make_preferred().string();
    }
    EXPECT_EQ(DataFoldersFor(c.dataDir, c.programFolder), folders)
        << (c.dataDir ? c.dataDir : "(unset)") << ", " << c.programFolder;
  }
}

// With --until-input the first key press, click or pointer move ends the run (as an idle
// daemon's saver must end), and there is no Welcome box; without it the rain goes on.
TEST_F(DrizelTest, UntilInputEndsTheRunAtTheFirstKeyClickOrPointerMove) {
  constexpr uint8_t kScanA = 0x1E;
  // Holds functions and not the messages themselves, because the input must be queued after the
  // first frame, and the reset at the start of each round comes before that.
  const struct {
    const char* what;
    void (*queue)();
  } inputs[] = {
      {"a key", [] { QueueKey(kScanA, false); }},
      {"a pointer move", [] { zolt::platform::QueueForClient(zolt::platform::WM_MOUSEMOVE); }},
      {"a click", [] { zolt::platform::QueueForClient(zolt::platform::WM_BUTTON1DOWN); }},
  };
  for (const auto& input : inputs) {
    for (const bool untilInput : {true, false}) {
      zolt::headless::ResetScript();
      zolt::ClearKeyTable();
      zolt::pointerUsed = false;
      // A Program of its own for each of the six runs, as the fixture's member would carry state
      // from one into the next.
      Program program;
      StartUp(program, {untilInput ? "--until-input" : "--no-welcome", "320", "200"});
      EXPECT_TRUE(zolt::headless::ShownBoxes().empty()) << input.what;
      // A turn without input first: starting up must not count as input, or a saver would end as
      // soon as it began.
      EXPECT_TRUE(RunFrame(program)) << input.what;
      input.queue();
      // The same input is tried both ways, so an end of the run can come only from the option and
      // not from the key or click itself.
      EXPECT_EQ(RunFrame(program), !untilInput)
          << input.what << (untilInput ? " with" : " without") << " --until-input";
      ShutDown(program);
    }
  }
}

// Windows of other programs are X windows: without an X display the run ends at once, saying
// which option needs one; the program's own window needs none. Where no window can be made at
// all, the line says what else shows the rain.
TEST_F(DrizelDeathTest, WithoutAWindowTheRunEndsSayingWhatItLacksAndWhatElseShowsTheRain) {
  // Makes the back end answer as a system without an X display. It concerns windows of other
  // programs only, so the plain start further down still gets its window.
  zolt::headless::ReachForeignWindows(false);
  EXPECT_EXIT(StartUp(program_, {"--root"}), ::testing::ExitedWithCode(zolt::kNoWindowExitCode),
              "^drizel: --root draws on the root window of an X screen and needs an X display, "
              "but DISPLAY is not set; under Wayland the rain runs in a window \\(--window\\) or "
              "full screen\n$");
  EXPECT_EXIT(StartUp(program_, {"--window-id", "0x1c00007"}),
              ::testing::ExitedWithCode(zolt::kNoWindowExitCode),
              "^drizel: --window-id \\(or XSCREENSAVER_WINDOW\\) draws into an X window and needs");
  StartUp(program_, {"--no-welcome", "320", "200"});
  EXPECT_TRUE(RunFrame(program_));
  ShutDown(program_);

  // The terminal is named where standard output is one (tests/e2e runs both).
  zolt::headless::FailWindowCreation(true);
  // The expected text is chosen by the same question that the program asks, so the test holds both
  // in a terminal and with the output sent to a file or pipe.
  const std::string advice =
      zolt::platform::StandardOutputIsTerminal()
          ? "drizel --terminal shows the rain in this terminal, and the web page drizel.html in "
            "a browser"
          : "the web page drizel.html shows the rain in a browser";
  EXPECT_EXIT(StartUp(program_, {"--no-welcome"}),
              ::testing::ExitedWithCode(zolt::kNoWindowExitCode),
              "^zolt: no window could be created: .*; " + advice + "\n$");
}

}  // namespace
}  // namespace drizel
