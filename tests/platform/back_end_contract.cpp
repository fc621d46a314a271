/*
 * Holds every back end of the window, message and overlay layer to the same behaviour, as
 * parameterised tests that run once per back end under test. The fixture starts the back end over,
 * empties the shared record of delivered messages, starts the queue and registers a window class
 * whose procedure records what reaches it. The tests then open a window, post messages or send
 * native keys, drain the queue, and compare what was queued with what the procedure received.
 * Overlay tests follow the order window, initialise, configure, update, and check that steps taken
 * out of that order are refused.
 */
#include "tests/platform/back_end_contract.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/back_end.h"
#include "platform/short_address.h"

namespace zolt::platform::contract {
namespace {

constexpr const char* kClass = "contract";

// What the client window's procedure received, and what it answers.
std::vector<Message> received;
// Differs from 0, so the result of a dispatch tells whether the procedure ran: 0x5A if it did, 0
// if the message was not passed on.
constexpr uint32_t kAnswer = 0x5A;

uint32_t RecordingProcedure(WindowHandle window, uint32_t code, MessageParam first,
                            MessageParam second) {
  received.push_back({window, code, first, second});
  return kAnswer;
}

// Empties the queue without dispatching, so the caller decides which messages go on to the
// procedure.
std::vector<Message> TakeWaiting() {
  std::vector<Message> taken;
  Message message;
  while (PeekMessage(message)) taken.push_back(message);
  return taken;
}

// The messages waiting now and, from a window system that sends its events a moment later,
// those that come until `done` holds of all those taken, or a generous deadline has passed.
std::vector<Message> TakeUntil(const std::function<bool(const std::vector<Message>&)>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<Message> taken = TakeWaiting();
  // The condition sees all messages gathered so far, not just the latest batch. On a timeout the
  // incomplete list is returned without a failure, so callers must assert on the result
  // themselves.
  while (!done(taken) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
    const std::vector<Message> more = TakeWaiting();
    taken.insert(taken.end(), more.begin(), more.end());
  }
  return taken;
}

// Those of the messages with one of the codes, in their order; a window system may send others
// of its own (moves, sizes) at any time.
std::vector<Message> OnlyCodes(const std::vector<Message>& messages,
                               std::initializer_list<uint32_t> codes) {
  std::vector<Message> kept;
  for (const Message& message : messages) {
    if (std::find(codes.begin(), codes.end(), message.code) != codes.end()) {
      kept.push_back(message);
    }
  }
  return kept;
}

std::vector<uint32_t> CodesOf(const std::vector<Message>& messages) {
  std::vector<uint32_t> codes;
  for (const Message& message : messages) codes.push_back(message.code);
  return codes;
}

FrameWindow OpenWindow(bool fillScreen = true) {
  return CreateFrameWindow(kClass, "contract", fillScreen);
}

// A 64 x 32 source, rows 160 bytes apart, shown over the whole screen.
OverlaySetup ValidSetup() {
  // The destination names its last pixel, so a screen 800 wide ends at 799, while the source ends
  // at its full size, 64 and 32. A row of 64 two-byte pixels needs 128 bytes; the pitch of 160
  // leaves 32 spare, which makes 127 the largest pitch that is too small.
  const ScreenSize screen = QueryScreenSize();
  OverlaySetup setup;
  setup.length = sizeof(OverlaySetup);
  setup.destination = {0, 0, screen.width - 1, screen.height - 1};
  setup.sourceFormat = FOURCC_R565;
  setup.sourcePitch = 160;
  setup.source = {0, 32, 64, 0};
  return setup;
}

// The overlay of an open window, initialised and with a set-up that succeeded.
void OpenOverlay() {
  // A failed ASSERT leaves this helper but not the test that called it, which runs on with the
  // failure recorded.
  ASSERT_EQ(InitOverlay(), HWVIDEO_DONE);
  ASSERT_EQ(ConfigureOverlay(ValidSetup()), HWVIDEO_DONE);
}

}  // namespace

std::string ContractName(const testing::TestParamInfo<const BackEndUnderTest*>& info) {
  return info.param->name;
}

void StartLayersOver() {
  // The overlay goes before the window it belongs to, and the rules of both layers are reset once
  // nothing is open.
  CloseOverlay();
  DestroyFrameWindow(kFrameWindow);
  ResetMessageLayer();
  ResetOverlayRules();
}

void BackEndContract::SetUp() {
  backEnd().startOver();
  // The record is global and outlives a test. Clearing it after starting over also drops anything
  // delivered during that step.
  received.clear();
  ASSERT_TRUE(StartMessageQueue());
  RegisterWindowClass(kClass, RecordingProcedure);
}

void BackEndContract::TearDown() {
  // Tests may already have closed the overlay or destroyed the window, so both calls must accept
  // that nothing is open.
  CloseOverlay();
  DestroyFrameWindow(kFrameWindow);
}

TEST_P(BackEndContract, AFrameWindowNeedsAClassAndTellsItsProcedureBeforeItReturns) {
  const FrameWindow none = CreateFrameWindow("no such class", "contract", true);
  EXPECT_EQ(none.frame, 0u);
  EXPECT_EQ(none.client, 0u);
  EXPECT_EQ(AttachFrameWindow(kClass, 0).frame, 0u);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(FrameWindowExists());

  const FrameWindow window = OpenWindow();
  EXPECT_EQ(window.frame, kFrameWindow);
  EXPECT_EQ(window.client, kClientWindow);
  // Nothing has been taken from the queue or dispatched yet, so WM_CREATE must have come straight
  // from the creating call.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].window, kClientWindow);
  EXPECT_EQ(received[0].code, WM_CREATE);
  EXPECT_TRUE(FrameWindowExists());
}

TEST_P(BackEndContract, ANewWindowIsExposedOnlyWhereItIsOnAScreen) {
  OpenWindow();
  const std::vector<uint32_t> exposure = {WM_ERASEBACKGROUND, WM_PAINT};
  const auto exposed = [](const std::vector<Message>& taken) {
    return !OnlyCodes(taken, {WM_ERASEBACKGROUND, WM_PAINT}).empty();
  };
  // A back end that exposes nothing gets a single drain, since waiting for a message that must not
  // come would last until the deadline.
  const std::vector<Message> taken =
      backEnd().exposedOnCreation ? TakeUntil(exposed) : TakeWaiting();
  const std::vector<uint32_t> codes = CodesOf(OnlyCodes(taken, {WM_ERASEBACKGROUND, WM_PAINT}));
  if (backEnd().exposedOnCreation) {
    // More than two are allowed, as a window may be exposed again; the first two must be the erase
    // and then the paint.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(codes.begin(), codes.begin() + 2), exposure);
  } else {
    EXPECT_TRUE(codes.empty());
  }
}

TEST_P(BackEndContract, MessagesKeepTheirOrderAndOnlyTheClientsReachItsProcedure) {
  OpenWindow();
  // Drops what opening the window queued.
  TakeWaiting();
  // First parameters that no window system gives these messages, to tell them from its own.
  PostMessage(kClientWindow, WM_SIZE, 1, PackSize(640, 480));
  PostMessage(0, WM_QUIT, 2, 3);
  PostMessage(kFrameWindow, WM_MOVE, 4, 5);
  std::vector<Message> taken;
  for (const Message& message : TakeWaiting()) {
    if (message.first != 0) taken.push_back(message);
  }
  ASSERT_EQ(CodesOf(taken), (std::vector<uint32_t>{WM_SIZE, WM_QUIT, WM_MOVE}));
  // The width is in the low 16 bits and the height in the high ones: 640 + 480 * 65536 = 31457920.
  EXPECT_EQ(taken[0].second, 640u | 480u << 16);
  EXPECT_EQ(taken[1].first, 2u);
  EXPECT_EQ(taken[1].second, 3u);

  received.clear();
  // The three messages go to the client, to no window and to the frame; the last two must return 0
  // and leave no record.
  EXPECT_EQ(DispatchMessage(taken[0]), kAnswer);
  EXPECT_EQ(DispatchMessage(taken[1]), 0u);
  EXPECT_EQ(DispatchMessage(taken[2]), 0u);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].code, WM_SIZE);
  EXPECT_EQ(received[0].first, 1u);
}

TEST_P(BackEndContract, DestroyingTheWindowDropsItsMessagesAndItsOverlay) {
  OpenWindow();
  OpenOverlay();
  PostMessage(kClientWindow, WM_PAINT, 0, 0);
  // A copy made by hand, because destroying the window empties the queue. It stands for a message
  // taken earlier and dispatched too late.
  const Message paint = {kClientWindow, WM_PAINT, 0, 0};
  DestroyFrameWindow(kFrameWindow);
  EXPECT_FALSE(FrameWindowExists());
  EXPECT_TRUE(TakeWaiting().empty());
  received.clear();
  EXPECT_EQ(DispatchMessage(paint), 0u);
  EXPECT_TRUE(received.empty());

  // A second window must not inherit the first one's overlay set-up.
  OpenWindow();
  void* buffer = nullptr;
  uint32_t flag = 1;
  EXPECT_EQ(BeginOverlayUpdate(buffer, flag), HWVIDEO_ERROR);
  EXPECT_EQ(buffer, nullptr);
}

TEST_P(BackEndContract, ANativeKeyReachesTheQueueAsTheKeyMessageOfItsScanCode) {
  OpenWindow();
  TakeWaiting();
  constexpr uint32_t kUsageOfA = 0x04;  // scan code 0x1E
  backEnd().sendKey(kUsageOfA, false, false);
  backEnd().sendKey(kUsageOfA, false, true);
  backEnd().sendKey(kUsageOfA, true, false);
  // Counts key messages alone, so others arriving in between cannot end the wait early.
  const std::vector<Message> taken = OnlyCodes(
      TakeUntil([](const auto& all) { return OnlyCodes(all, {WM_CHAR}).size() >= 3; }), {WM_CHAR});
  ASSERT_EQ(taken.size(), 3u);
  const Message expected[] = {KeyMessage(kClientWindow, 0x1E, false, false),
                              KeyMessage(kClientWindow, 0x1E, false, true),
                              KeyMessage(kClientWindow, 0x1E, true, false)};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(taken[i].window, expected[i].window) << i;
    EXPECT_EQ(taken[i].code, expected[i].code) << i;
    EXPECT_EQ(taken[i].first, expected[i].first) << i;
    EXPECT_EQ(taken[i].second, expected[i].second) << i;
  }
}

TEST_P(BackEndContract, AWindowThatFillsTheScreenHasTheScreenAsItsClientArea) {
  OpenWindow(true);
  const ScreenSize screen = QueryScreenSize();
  ASSERT_GT(screen.width, 0);
  ASSERT_GT(screen.height, 0);
  // A window manager may take a moment to give the window the whole screen.
  const auto coversScreen = [&](const std::vector<Message>&) {
    const Rect client = ClientRectOnDesktop(kClientWindow);
    return client.left == 0 && client.bottom == 0 && client.right == screen.width - 1 &&
           client.top == screen.height - 1;
  };
  TakeUntil(coversScreen);
  // Read again after the wait, so that a timeout reports which edge is wrong.
  const Rect client = ClientRectOnDesktop(kClientWindow);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.bottom, 0);
  EXPECT_EQ(client.right, screen.width - 1);
  EXPECT_EQ(client.top, screen.height - 1);
}

TEST_P(BackEndContract, TheCapabilitiesNameR565InAListWithRoomForIt) {
  OpenWindow();
  ASSERT_EQ(InitOverlay(), HWVIDEO_DONE);
  OverlayCaps caps;
  caps.length = sizeof(OverlayCaps);
  // Even when refused for want of a list, the call must fill in the format count and the screen
  // format.
  EXPECT_EQ(QueryOverlayCaps(caps), HWVIDEO_ERROR_PARAMETER);  // no list
  EXPECT_GE(caps.sourceFormatCount, 1u);
  EXPECT_NE(caps.screenColourFormat, 0u);

  static uint32_t formats[4];
  // The array is static and keeps its contents between runs, so an R565 left by an earlier back
  // end could otherwise pass the search below.
  std::fill(std::begin(formats), std::end(formats), 0);
  caps.sourceFormatList = ShortAddressOf(formats);
  // On entry the count is the room in the list, on return the number of formats.
  caps.sourceFormatCount = 4;
  ASSERT_EQ(QueryOverlayCaps(caps), HWVIDEO_DONE);
  ASSERT_GE(caps.sourceFormatCount, 1u);
  ASSERT_LE(caps.sourceFormatCount, 4u);
  EXPECT_NE(std::find(formats, formats + caps.sourceFormatCount, FOURCC_R565),
            formats + caps.sourceFormatCount);

  const ScreenSize largest = LargestOverlaySource();
  EXPECT_GE(largest.width, 64);
  EXPECT_GE(largest.height, 32);
}

TEST_P(BackEndContract, AnUpdateNeedsABufferAndOnlyOneRunsAtATime) {
  OpenWindow();
  ASSERT_EQ(InitOverlay(), HWVIDEO_DONE);
  // Starts as a non-null pointer, so the null check proves that the refused call cleared it.
  void* buffer = &buffer;
  uint32_t flag = 1;
  // No set-up yet, then one that fails its checks: no buffer.
  EXPECT_EQ(BeginOverlayUpdate(buffer, flag), HWVIDEO_ERROR);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(EndOverlayUpdate(), HWVIDEO_ERROR);
  OverlaySetup wrong = ValidSetup();
  wrong.sourcePitch = 127;
  EXPECT_EQ(ConfigureOverlay(wrong), HWVIDEO_ERROR_PARAMETER);
  EXPECT_EQ(BeginOverlayUpdate(buffer, flag), HWVIDEO_ERROR);

  ASSERT_EQ(ConfigureOverlay(ValidSetup()), HWVIDEO_DONE);
  ASSERT_EQ(BeginOverlayUpdate(buffer, flag), HWVIDEO_DONE);
  ASSERT_NE(buffer, nullptr);
  void* second = &second;
  EXPECT_EQ(BeginOverlayUpdate(second, flag), HWVIDEO_ERROR);
  EXPECT_EQ(second, nullptr);
  // During the update: no set-up and no frame in place.
  EXPECT_EQ(ConfigureOverlay(ValidSetup()), HWVIDEO_ERROR);
  // Rows of 80 two-byte pixels match the pitch of 160, so the refusal is due to the running
  // update.
  const std::vector<uint16_t> frame(80 * 32, 0x07E0);
  EXPECT_EQ(ShowOverlayFrame(frame.data(), 160), HWVIDEO_ERROR);
  // The buffer holds the declared rows, and the first update still ends well, once.
  static_cast<uint8_t*>(buffer)[160 * 32 - 1] = 0xFF;
  // The write above touched byte 5119, the last of 32 rows of 160. The calls refused since the
  // update began must not have ended it.
  EXPECT_EQ(EndOverlayUpdate(), HWVIDEO_DONE);
  EXPECT_EQ(EndOverlayUpdate(), HWVIDEO_ERROR);

  CloseOverlay();
  // The pointer still holds the earlier buffer, so this also shows that a closed overlay clears
  // it.
  EXPECT_EQ(BeginOverlayUpdate(buffer, flag), HWVIDEO_ERROR);
  EXPECT_EQ(buffer, nullptr);
}

TEST_P(BackEndContract, AFrameInPlaceNeedsABufferPixelsAndAPitchThatHoldsARow) {
  OpenWindow();
  const std::vector<uint16_t> frame(80 * 32, 0x07E0);
  ASSERT_EQ(InitOverlay(), HWVIDEO_DONE);
  EXPECT_EQ(ShowOverlayFrame(frame.data(), 160), HWVIDEO_ERROR);  // no set-up yet
  ASSERT_EQ(ConfigureOverlay(ValidSetup()), HWVIDEO_DONE);
  // With a set-up in place, these refusals come from the arguments: no pixels, then a pitch one
  // byte short of the 128 a row needs.
  EXPECT_EQ(ShowOverlayFrame(nullptr, 160), HWVIDEO_ERROR);
  EXPECT_EQ(ShowOverlayFrame(frame.data(), 127), HWVIDEO_ERROR);
}

}  // namespace zolt::platform::contract
