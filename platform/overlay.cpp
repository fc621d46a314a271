/*
 * Judges overlay set-ups by format, size and pitch before handing them to the back end, and
 * answers capability queries with RGB565 as the one source format.
 */
#include "platform/back_end.h"

#include "platform/short_address.h"

namespace zolt::platform {

std::optional<SourceSize> ShowableSource(const OverlaySetup& setup, ScreenSize largest) {
  const SourceSize source = SourceSizeOf(setup);
  if (setup.length != sizeof(OverlaySetup) || setup.sourceFormat != FOURCC_R565) return {};
  if (source.width <= 0 || source.height <= 0) return {};
  if (source.width > largest.width || source.height > largest.height) return {};
  // Two bytes a pixel, reckoned in 64 bits so that no width overflows: 640 columns need a pitch of
  // at least 1280.
  if (setup.sourcePitch < source.width * 2) return {};
  return source;
}

uint32_t AnswerOverlayCaps(OverlayCaps& caps, uint32_t screenColourFormat,
                           uint32_t scanLineAlignment) {
  auto* list = static_cast<uint32_t*>(BlockAtShortAddress(caps.sourceFormatList));
  // The caller's room must be read before the count is overwritten below, which happens even when
  // the list is too small.
  const bool roomForAll = list != nullptr && caps.sourceFormatCount >= 1;
  caps.screenColourFormat = screenColourFormat;
  caps.scanLineAlignment = scanLineAlignment;
  caps.sourceFormatCount = 1;
  if (!roomForAll) return HWVIDEO_ERROR_PARAMETER;
  list[0] = FOURCC_R565;
  return HWVIDEO_DONE;
}

uint32_t ConfigureOverlay(const OverlaySetup& setup) {
  // A refused set-up still reaches the back end, with an empty optional in place of its size.
  return backend::ConfigureOverlaySource(setup, ShowableSource(setup, LargestOverlaySource()));
}

}  // namespace zolt::platform
