/*
 * Checks set-ups, updates and direct frames against a small record of state, then passes each to
 * the back end together with the verdict, and the back end's code decides the answer. A successful
 * set-up makes updates and direct frames possible. While an update is open, a new set-up, a second
 * begin and a direct frame are not allowed until EndOverlayUpdate.
 */
#include "platform/back_end.h"

#include "platform/short_address.h"

namespace zolt::platform {

namespace {

// What the rules know of the back end's overlay: whether it holds a buffer, for a source of
// how many bytes a row, and whether an update is under way.
struct OverlayRules {
  bool buffer = false;
  int64_t rowBytes = 0;
  bool updating = false;
};

OverlayRules rules;

}  // namespace

void ResetOverlayRules() {
  rules = OverlayRules{};
}

std::optional<SourceSize> ShowableSource(const OverlaySetup& setup, ScreenSize largest) {
  const SourceSize source = SourceSizeOf(setup);
  if (setup.length != sizeof(OverlaySetup) || setup.sourceFormat != FOURCC_R565) return {};
  if (source.width <= 0 || source.height <= 0) return {};
  if (source.width > largest.width || source.height > largest.height) return {};
  // Two bytes a pixel: a source 320 wide needs a pitch of at least 640.
  if (setup.sourcePitch < source.width * 2) return {};
  return source;
}

uint32_t AnswerOverlayCaps(OverlayCaps& caps, uint32_t screenColourFormat,
                           uint32_t scanLineAlignment) {
  auto* list = static_cast<uint32_t*>(BlockAtShortAddress(caps.sourceFormatList));
  // Worked out before the count is overwritten below. A caller without room still learns the
  // count, 1, and can ask again with a list.
  const bool roomForAll = list != nullptr && caps.sourceFormatCount >= 1;
  caps.screenColourFormat = screenColourFormat;
  caps.scanLineAlignment = scanLineAlignment;
  caps.sourceFormatCount = 1;
  if (!roomForAll) return HWVIDEO_ERROR_PARAMETER;
  list[0] = FOURCC_R565;
  return HWVIDEO_DONE;
}

uint32_t ConfigureOverlay(const OverlaySetup& setup) {
  const std::optional<SourceSize> source = ShowableSource(setup, LargestOverlaySource());
  const bool allowed = !rules.updating;
  const uint32_t result = backend::ConfigureOverlaySource(setup, source, allowed);
  // HWVIDEO_ERROR alone keeps an earlier buffer and its row length; any other failure drops the
  // source.
  if (result == HWVIDEO_DONE && source && allowed) {
    rules.buffer = true;
    rules.rowBytes = source->width * 2;
  } else if (result != HWVIDEO_ERROR) {
    backend::DropOverlaySource();
    rules.buffer = false;
  }
  return result;
}

uint32_t BeginOverlayUpdate(void*& buffer, uint32_t& /*flag*/) {
  buffer = nullptr;
  const bool allowed = rules.buffer && !rules.updating;
  const uint32_t result = backend::BeginOverlayUpdate(buffer, allowed);
  if (allowed && result == HWVIDEO_DONE && buffer != nullptr) {
    rules.updating = true;
    return result;
  }
  // No pointer leaves here without an open update, and HWVIDEO_DONE without a usable buffer turns
  // into HWVIDEO_ERROR.
  buffer = nullptr;
  // A refused second begin leaves the update that is under way as it is.
  return result == HWVIDEO_DONE ? HWVIDEO_ERROR : result;
}

uint32_t EndOverlayUpdate() {
  const bool allowed = rules.updating;
  // Cleared before the call, so the update is over even when the back end fails.
  rules.updating = false;
  return backend::EndOverlayUpdate(allowed);
}

uint32_t ShowOverlayFrame(const void* pixels, uint32_t pitch) {
  const bool allowed =
      rules.buffer && !rules.updating && pixels != nullptr && int64_t{pitch} >= rules.rowBytes;
  return backend::ShowOverlayFrame(pixels, pitch, allowed);
}

void CloseOverlay() {
  backend::CloseOverlay();
  rules = OverlayRules{};
}

}  // namespace zolt::platform
