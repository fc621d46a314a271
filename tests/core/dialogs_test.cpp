/*
 * Runs the message boxes, the overwrite question and the pointer flag against the headless
 * platform, which records the boxes shown and takes its answers from a queue. A test sets the
 * global flags, calls the dialog function and then reads the recorded boxes and the hook's count.
 * The flags and the hook are shared by the whole process, so the fixture installs a counting hook
 * before a test and puts the globals back after it.
 */
#include <gtest/gtest.h>

#include "core/dialogs.h"
#include "core/pointer_state.h"
#include "platform/headless/script.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

int hookCalls = 0;
bool pointerSeenByHook = false;
void CountingHook() {
  ++hookCalls;
  // Each call overwrites the value, so a test sees the pointer's state at the latest call.
  pointerSeenByHook = pointerVisible;
}

class DialogTest : public test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    headless::ClearShownBoxes();
    hookCalls = 0;
    dialogHook = CountingHook;
  }
  void TearDown() override {
    // The hook is a global, so it would otherwise go on counting in whatever runs after this
    // fixture.
    dialogHook = nullptr;
    displayActive = false;
    hookInfoBoxes = false;
    pointerVisible = true;
    InTempDir::TearDown();
  }
};

TEST_F(DialogTest, InfoBoxShowsMoveableInformationBoxWithPointerRaised) {
  ShowPointer(false);
  InfoBox("Welcome", "line one\rline two");
  ASSERT_EQ(headless::ShownBoxes().size(), 1u);
  EXPECT_EQ(headless::ShownBoxes()[0].caption, "Welcome");
  EXPECT_EQ(headless::ShownBoxes()[0].text, "line one\rline two");
  EXPECT_EQ(headless::ShownBoxes()[0].style, 0x4030u);
  EXPECT_FALSE(pointerVisible);  // restored
}

TEST_F(DialogTest, InfoBoxCallsTheHookOnlyWhenDisplayIsActiveAndHookingIsOn) {
  struct Case {
    bool displayActive, hookInfoBoxes;
    int calls;
  };
  // The hook needs both flags, and one box then brings two calls.
  for (const Case& c :
       {Case{false, false, 0}, Case{true, false, 0}, Case{false, true, 0}, Case{true, true, 2}}) {
    hookCalls = 0;
    displayActive = c.displayActive;
    hookInfoBoxes = c.hookInfoBoxes;
    // The pointer starts hidden, so if the hook sees it visible, InfoBox itself has raised it.
    pointerVisible = false;
    InfoBox("t", "x");
    EXPECT_EQ(hookCalls, c.calls) << c.displayActive << c.hookInfoBoxes;
    if (c.calls > 0) {
      EXPECT_TRUE(pointerSeenByHook);
    }
  }
}

// A name that is free, or that belongs to a folder, is answered with true and without a box.
TEST_F(DialogTest, ConfirmOverwriteAsksOnlyForAnExistingFile) {
  EXPECT_TRUE(ConfirmOverwrite("Arrow.spr"));
  std::filesystem::create_directory("folder");
  EXPECT_TRUE(ConfirmOverwrite("folder"));
  EXPECT_TRUE(headless::ShownBoxes().empty());
}

TEST_F(DialogTest, ConfirmOverwriteIsFalseOnlyForNo) {
  test::WriteWholeFile("Arrow.spr", "x");
  struct Case {
    uint32_t answer;
    bool result;
  };
  // A box that fails or is cancelled counts as consent; nothing but an explicit No keeps the file.
  for (const Case& c : {Case{platform::MBID_YES, true}, Case{platform::MBID_NO, false},
                        Case{platform::MBID_ERROR, true}, Case{platform::MBID_CANCEL, true}}) {
    headless::ClearShownBoxes();
    // The answer must be queued before the call, since the question is asked and answered within
    // it.
    headless::QueueBoxAnswer(c.answer);
    EXPECT_EQ(ConfirmOverwrite("Arrow.spr"), c.result) << c.answer;
    ASSERT_EQ(headless::ShownBoxes().size(), 1u);
    EXPECT_EQ(headless::ShownBoxes()[0].caption, "MESSAGE");
    EXPECT_EQ(headless::ShownBoxes()[0].text, "\"Arrow.spr\" already exists ! Overwrite ?");
    EXPECT_EQ(headless::ShownBoxes()[0].style, platform::MB_YESNO | platform::MB_MOVEABLE);
  }
}

TEST_F(DialogTest, ConfirmOverwriteCallsTheHookWhileTheDisplayIsActive) {
  test::WriteWholeFile("f", "x");
  ConfirmOverwrite("f");
  EXPECT_EQ(hookCalls, 0);
  // hookInfoBoxes is still off here: the question's hook depends on displayActive alone, unlike
  // that of InfoBox.
  displayActive = true;
  ConfirmOverwrite("f");
  EXPECT_EQ(hookCalls, 2);
}

TEST_F(DialogTest, LongQuestionAndTextsAreCutTo255) {
  const std::string name(250, 'n');  // near the longest name the file system takes
  test::WriteWholeFile(name, "x");
  ConfirmOverwrite(name);
  InfoBox(std::string(300, 't'), std::string(300, 'x'));
  ASSERT_EQ(headless::ShownBoxes().size(), 2u);
  // The full question has 250 + 2 + 29 = 281 characters, so the cut keeps the quoted name and just
  // three characters after it.
  EXPECT_EQ(headless::ShownBoxes()[0].text,
            ("\"" + name + "\" already exists ! Overwrite ?").substr(0, 255));
  EXPECT_EQ(headless::ShownBoxes()[1].caption, std::string(255, 't'));
  EXPECT_EQ(headless::ShownBoxes()[1].text, std::string(255, 'x'));
}

TEST_F(DialogTest, ShowPointerAlwaysEndsEqualToItsArgument) {
  for (bool from : {false, true}) {
    for (bool to : {false, true}) {
      pointerVisible = from;
      ShowPointer(to);
      EXPECT_EQ(pointerVisible, to);
    }
  }
}

}  // namespace
}  // namespace zolt
