/*
 * Plays the overlay in memory, so that a test decides what the calls return and can look at the
 * frames afterwards. The functions in the headless namespace write the script and read the record,
 * those in the platform namespace are the overlay calls, and both work on one global state. A
 * frame needs a successful set-up first, then a begin that hands out the buffer and an end that
 * swaps it with the shown one. ShowOverlayFrame skips begin and end and copies the caller's
 * pixels, but it too relies on the layout from the set-up.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/back_end.h"
#include "platform/headless/reset.h"
#include "platform/headless/script.h"
#include "platform/page_buffer.h"
#include "platform/short_address.h"

namespace zolt::headless {

namespace {

// Must equal the number of enumerators in OverlayCall, whose values index queuedResults directly.
constexpr std::size_t kCallKinds = 5;

struct OverlayState {
  std::array<std::deque<uint32_t>, kCallKinds> queuedResults;
  uint32_t screenFormat = platform::FourCc('B', 'G', 'R', '4');
  uint32_t scanLineAlignment = 3;
  std::vector<uint32_t> formats = {platform::FOURCC_R565};
  platform::ScreenSize largestSource = {INT32_MAX, INT32_MAX};
  std::vector<platform::OverlayCaps> capsRequests;
  std::vector<platform::OverlaySetup> setupRequests;
  // The buffer of the last set-up that succeeded, empty when there is none.
  platform::PageBuffer buffer;
  // Keeps its old value when the buffer is cleared, so it counts only while the buffer is not
  // empty.
  uint32_t bufferPitch = 0;
  std::size_t bufferRowBytes = 0;  // of the source, without the padding up to the pitch
  int32_t begins = 0;
  int32_t ends = 0;
  int32_t presented = 0;
  // The frame shown last; the buffer and it trade places at the end of an update. Its bytes
  // are copied out only when a test asks for them.
  platform::PageBuffer shown;
  std::vector<uint8_t> lastFrame;
  // Starts true so that asking for a frame before one was shown gives the empty vector.
  bool lastFrameCopied = true;
  bool nearest = false;
  bool acceptInPlace = false;
  int32_t shownInPlace = 0;
};

OverlayState state;

// The scripted code for this call when one is queued, else the call's own result.
uint32_t Outcome(OverlayCall call, uint32_t ownResult) {
  // One code is used up per call, in the order queued: HWVIDEO_DONE followed by an error lets the
  // first call through and fails the second.
  auto& queued = state.queuedResults[static_cast<std::size_t>(call)];
  if (queued.empty()) return ownResult;
  const uint32_t code = queued.front();
  queued.pop_front();
  return code;
}

}  // namespace

void ResetOverlayScript() {
  state = OverlayState{};
  platform::ResetOverlayRules();
}

void QueueOverlayResult(OverlayCall call, uint32_t code) {
  state.queuedResults[static_cast<std::size_t>(call)].push_back(code);
}

void SetOverlayCaps(uint32_t screenFormat, uint32_t scanLineAlignment,
                    const std::vector<uint32_t>& formats) {
  state.screenFormat = screenFormat;
  state.scanLineAlignment = scanLineAlignment;
  state.formats = formats;
}

void SetLargestOverlaySource(int32_t width, int32_t height) {
  state.largestSource = {width, height};
}

const std::vector<platform::OverlayCaps>& CapsRequests() {
  return state.capsRequests;
}

const std::vector<platform::OverlaySetup>& SetupRequests() {
  return state.setupRequests;
}

int32_t BeginUpdateCount() {
  return state.begins;
}

bool NearestScaling() {
  return state.nearest;
}

int32_t EndUpdateCount() {
  return state.ends;
}

int32_t PresentedFrameCount() {
  return state.presented;
}

const std::vector<uint8_t>& LastPresentedFrame() {
  // The reference stays the same from frame to frame, so a test that compares two frames must copy
  // the first before it asks again.
  if (!state.lastFrameCopied) {
    state.lastFrame.assign(state.shown.data(), state.shown.data() + state.shown.size());
    state.lastFrameCopied = true;
  }
  return state.lastFrame;
}

void ShowFramesInPlace(bool accept) {
  state.acceptInPlace = accept;
}

int32_t FramesShownInPlace() {
  return state.shownInPlace;
}

}  // namespace zolt::headless

namespace zolt::platform {

using headless::OverlayCall;
using headless::state;

uint32_t InitOverlay() {
  return headless::Outcome(OverlayCall::kInit, HWVIDEO_DONE);
}

ScreenSize LargestOverlaySource() {
  return state.largestSource;
}

uint32_t QueryOverlayCaps(OverlayCaps& caps) {
  // Recorded before the fields below are overwritten with the answer.
  state.capsRequests.push_back(caps);
  const auto count = static_cast<uint32_t>(state.formats.size());
  auto* list = static_cast<uint32_t*>(BlockAtShortAddress(caps.sourceFormatList));
  // sourceFormatCount is the list's capacity on entry and the number of formats on return, so it
  // must be compared before it is set. A caller with too short a list still learns the count it
  // needs.
  const bool roomForAll = list != nullptr && caps.sourceFormatCount >= count;
  caps.screenColourFormat = state.screenFormat;
  caps.scanLineAlignment = state.scanLineAlignment;
  caps.sourceFormatCount = count;
  if (roomForAll) std::copy(state.formats.begin(), state.formats.end(), list);
  return headless::Outcome(OverlayCall::kCaps, roomForAll ? HWVIDEO_DONE : HWVIDEO_ERROR_PARAMETER);
}

uint32_t backend::ConfigureOverlaySource(const OverlaySetup& setup,
                                         std::optional<SourceSize> source, bool allowed) {
  state.setupRequests.push_back(setup);
  // A refused set-up is recorded, but it uses up no queued code and leaves the existing buffer
  // alone.
  if (!allowed) return HWVIDEO_ERROR;
  const uint32_t result =
      headless::Outcome(OverlayCall::kSetup, source ? HWVIDEO_DONE : HWVIDEO_ERROR_PARAMETER);
  // A scripted HWVIDEO_DONE cannot make up for a missing source: it is returned, but no buffer
  // remains and the next begin fails.
  if (result != HWVIDEO_DONE || !source) {
    state.buffer.Clear();
    return result;
  }
  const auto size = static_cast<std::size_t>(source->height * setup.sourcePitch);
  // Size and pitch are both compared because different layouts can share a size: 240 rows of 640
  // bytes and 120 rows of 1280 are both 153600. A repeated set-up with the same layout keeps the
  // bytes already there.
  if (state.buffer.size() != size || state.bufferPitch != setup.sourcePitch) {
    state.bufferPitch = setup.sourcePitch;
    if (!state.buffer.Assign(size, headless::kUnwrittenByte)) return HWVIDEO_ERROR_LOW_VRAM;
  }
  state.bufferRowBytes = static_cast<std::size_t>(source->width) * 2;
  return result;
}

void backend::DropOverlaySource() {
  state.buffer.Clear();
}

uint32_t backend::BeginOverlayUpdate(void*& buffer, bool allowed) {
  ++state.begins;
  // A scripted failure replaces success, but a scripted HWVIDEO_DONE falls back to this result.
  // The queued code is used up either way.
  const uint32_t own = !allowed || state.buffer.empty() ? HWVIDEO_ERROR : HWVIDEO_DONE;
  uint32_t result = headless::Outcome(OverlayCall::kBeginUpdate, own);
  if (result == HWVIDEO_DONE) result = own;  // without a buffer there is nothing to give
  buffer = result == HWVIDEO_DONE ? state.buffer.data() : nullptr;
  return result;
}

uint32_t backend::EndOverlayUpdate(bool allowed) {
  ++state.ends;
  const uint32_t result =
      headless::Outcome(OverlayCall::kEndUpdate, allowed ? HWVIDEO_DONE : HWVIDEO_ERROR);
  if (allowed && result == HWVIDEO_DONE) {
    // The record takes the buffer as it is; the next update writes into the other one.
    state.buffer.Swap(state.shown);
    state.lastFrameCopied = false;
    // The buffer swapped in is empty after the first frame and may have an older size after a new
    // set-up; the next update needs one of the current size. With equal sizes its old bytes stay.
    if (state.buffer.size() != state.shown.size()) {
      state.buffer.Assign(state.shown.size(), headless::kUnwrittenByte);
    }
    ++state.presented;
  }
  return result;
}

void UseNearestScaling(bool nearest) {
  state.nearest = nearest;
}

uint32_t backend::ShowOverlayFrame(const void* pixels, uint32_t pitch, bool allowed) {
  // No queued code is consulted here; a refusal counts nothing and leaves the last frame as it
  // was.
  if (!allowed || !state.acceptInPlace || state.buffer.empty()) return HWVIDEO_ERROR;
  const std::size_t rowBytes = state.bufferRowBytes;
  // A test asked for frames in place, so it reads them back: a copy in the buffer's layout.
  const std::size_t rows = state.buffer.size() / state.bufferPitch;
  // Refilled for each frame, so that the padding after a row reads as unwritten and not as bytes
  // of an earlier frame.
  if (!state.shown.Assign(state.buffer.size(), headless::kUnwrittenByte)) return HWVIDEO_ERROR;
  for (std::size_t y = 0; y < rows; ++y) {
    // The two pitches may differ: with 1024 in the source and 640 in the buffer, row 2 goes from
    // byte 2048 to byte 1280. The source must have rowBytes readable in each row.
    std::memcpy(state.shown.data() + y * state.bufferPitch,
                static_cast<const uint8_t*>(pixels) + y * pitch, rowBytes);
  }
  state.lastFrameCopied = false;
  ++state.presented;
  ++state.shownInPlace;
  return HWVIDEO_DONE;
}

void backend::CloseOverlay() {
  // The shown frame and the records stay, so a test can still read them after the close.
  state.buffer.Clear();
}

}  // namespace zolt::platform
