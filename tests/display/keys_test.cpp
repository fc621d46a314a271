/*
 * Checks how key messages turn into entries of KeyTable. A test queues scan codes through the
 * headless back end, PumpMessages takes them, and the test then reads KeyTable, lastKeyCode and
 * anyKeyPressed. A release that shares a pump with a press of its key is held back until the next
 * pump, so that the loop sees even a short tap for one turn. The key state is global, so loops
 * over several cases call ClearKeyTable between them.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "display/keys.h"
#include "display/present.h"
#include "display/window.h"
#include "display_fixture.h"

namespace zolt {
namespace {

class KeysTest : public test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenDisplay(640, 480);
  }
  static void Press(uint8_t scanCode) { headless::QueueKey(scanCode, false); }
  static void Release(uint8_t scanCode) { headless::QueueKey(scanCode, true); }
};

// The key codes written out range by range, apart from the table under test.
std::array<uint8_t, 256> ExpectedKeyCodes() {
  // Zero-filled, so a scan code outside the ranges below, such as 0x00 or 0x6D, expects key code
  // 0.
  std::array<uint8_t, 256> codes{};
  // Counts up its own copy of first, so a list fills consecutive scan codes: put(0x10, {81, 87,
  // ...}) gives 0x10 the code 81 and 0x11 the code 87. A 0 inside a list keeps the values after it
  // in place.
  auto put = [&codes](int first, std::initializer_list<int> values) {
    for (int value : values) codes[first++] = static_cast<uint8_t>(value);
  };
  put(0x01, {27, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 0, 8, 9});
  put(0x10, {81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 226, 222, 13, 17});
  put(0x1E, {65, 83, 68, 70, 71, 72, 74, 75, 76, 0, 0, 0, 16, 0});
  put(0x2C, {90, 88, 67, 86, 66, 78, 77, 188, 190, 0, 16, 106, 0, 32, 0});
  // 0x3B gives 112 and 0x44 gives 112 + 9 = 121; the run goes on with 122 and 123 at 0x57 and
  // 0x58, the end of the next list.
  for (int scan = 0x3B; scan <= 0x44; ++scan) codes[scan] = static_cast<uint8_t>(112 + scan - 0x3B);
  put(0x45, {144, 0, 36, 38, 33, 109, 37, 101, 39, 107, 35, 40, 34, 45, 46, 0, 0, 0, 122, 123});
  put(0x60, {13, 111, 100, 102, 104, 98, 96, 110, 103, 97, 105, 99, 17});
  return codes;
}

TEST_F(KeysTest, EveryScanCodeGivesItsKeyCode) {
  const std::array<uint8_t, 256> expected = ExpectedKeyCodes();
  for (int scan = 0; scan < 256; ++scan) {
    ClearKeyTable();
    Press(static_cast<uint8_t>(scan));
    PumpMessages();
    EXPECT_EQ(KeyTable[expected[scan]], 1) << "scan code " << scan;
    EXPECT_EQ(lastKeyCode, expected[scan]) << "scan code " << scan;
    if (scan < 0x70) {
      EXPECT_EQ(scanCodeTable[scan], expected[scan]) << "scan code " << scan;
    }
  }
}

TEST_F(KeysTest, PressSetsTheEntryAndReleaseClearsIt) {
  Press(0x10);
  PumpMessages();
  EXPECT_EQ(KeyTable[81], 1);
  EXPECT_TRUE(anyKeyPressed);
  EXPECT_EQ(lastKeyCode, 81);
  Release(0x10);
  PumpMessages();
  EXPECT_EQ(KeyTable[81], 0);
}

// A key event as the back end queues it, and the entries of Q, W, Escape and A after a pump.
struct KeyEvent {
  uint8_t scanCode;
  bool keyUp;
  bool repeat = false;
};
// The events queued before one pump. An empty list still pumps, which is how a held-back release
// comes to light.
struct PumpStep {
  std::vector<KeyEvent> events;
  std::array<uint8_t, 4> entriesAfter;  // KeyTable[81], [87], [27], [65]
};
struct KeyCase {
  const char* name;
  std::vector<PumpStep> pumps;
};

constexpr uint8_t kScanQ = 0x10, kScanW = 0x11, kScanEscape = 0x01, kScanA = 0x1E;
constexpr bool kDown = false, kUp = true;

// In the fourth case Q down, W down and Q up share a pump: both entries read 1 after it, and the
// empty pump that follows clears Q while W, never released, stays.
TEST_F(KeysTest, PressesReachTheLoopAndReleasesClearTheirOwnKey) {
  const std::vector<KeyCase> cases = {
      {"tap in one pump stays set for one turn",
       {{{{kScanEscape, kDown}, {kScanEscape, kUp}}, {0, 0, 1, 0}}, {{}, {0, 0, 0, 0}}}},
      {"release in a later pump clears at once",
       {{{{kScanQ, kDown}}, {1, 0, 0, 0}}, {{{kScanQ, kUp}}, {0, 0, 0, 0}}}},
      {"release of another key leaves the last pressed one set",
       {{{{kScanA, kDown}}, {0, 0, 0, 1}},
        {{{kScanEscape, kDown}}, {0, 0, 1, 1}},
        {{{kScanA, kUp}}, {0, 0, 1, 0}}}},
      {"press, press, release of the first, all in one pump",
       {{{{kScanQ, kDown}, {kScanW, kDown}, {kScanQ, kUp}}, {1, 1, 0, 0}}, {{}, {0, 1, 0, 0}}}},
      {"held A, then a tap of Escape",
       {{{{kScanA, kDown}}, {0, 0, 0, 1}},
        {{{kScanA, kDown, true}, {kScanEscape, kDown}, {kScanEscape, kUp}}, {0, 0, 1, 1}},
        {{{kScanA, kUp}}, {0, 0, 0, 0}}}},
      {"down, up and down again in one pump stays down",
       {{{{kScanW, kDown}, {kScanW, kUp}, {kScanW, kDown}}, {0, 1, 0, 0}}, {{}, {0, 1, 0, 0}}}},
  };
  for (const KeyCase& keyCase : cases) {
    ClearKeyTable();
    PumpMessages();  // no release held back from the case before
    int pump = 0;
    for (const PumpStep& step : keyCase.pumps) {
      for (const KeyEvent& event : step.events) {
        headless::QueueKey(event.scanCode, event.keyUp, event.repeat);
      }
      PumpMessages();
      const std::array<uint8_t, 4> entries = {KeyTable[81], KeyTable[87], KeyTable[27],
                                              KeyTable[65]};
      EXPECT_EQ(entries, step.entriesAfter) << keyCase.name << ", after pump " << pump;
      ++pump;
    }
  }
}

// The repeat sets the entry anew, so the release behind it has to wait a pump just as after a
// first press.
TEST_F(KeysTest, ARepeatInThePumpOfTheReleaseStillCounts) {
  Press(kScanQ);
  PumpMessages();
  KeyTable[81] = 0;  // the main loop acted on it
  headless::QueueKey(kScanQ, false, true);
  Release(kScanQ);
  PumpMessages();
  EXPECT_EQ(KeyTable[81], 1);
  PumpMessages();
  EXPECT_EQ(KeyTable[81], 0);
}

TEST_F(KeysTest, RepeatsSetTheEntryAgain) {
  Press(0x10);
  PumpMessages();
  KeyTable[81] = 0;  // the main loop acted on it
  headless::QueueKey(0x10, false, true);
  PumpMessages();
  EXPECT_EQ(KeyTable[81], 1);
}

TEST_F(KeysTest, KeysWithoutACodeAllSetEntryZero) {
  // 0x27 and 0x5A lie inside the range compared with scanCodeTable above, 0x70 and 0xFF beyond it;
  // both kinds must end at entry 0.
  for (uint8_t scan : {uint8_t{0x27}, uint8_t{0x5A}, uint8_t{0x70}, uint8_t{0xFF}}) {
    ClearKeyTable();
    Press(scan);
    PumpMessages();
    EXPECT_EQ(KeyTable[0], 1) << int(scan);
    EXPECT_TRUE(anyKeyPressed) << int(scan);
  }
}

TEST_F(KeysTest, AnyKeyDownStaysTrueUntilClearKeyTable) {
  EXPECT_FALSE(AnyKeyDown());
  Press(0x1E);
  Release(0x1E);
  PumpMessages();
  PumpMessages();  // the release of a tap applies in the pump after
  EXPECT_EQ(KeyTable[65], 0);
  EXPECT_TRUE(AnyKeyDown());
  ClearKeyTable();
  EXPECT_FALSE(AnyKeyDown());
  KeyTable[200] = 1;  // an entry alone counts too
  EXPECT_TRUE(AnyKeyDown());
}

}  // namespace
}  // namespace zolt
