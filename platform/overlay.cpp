#include "platform/back_end.h"

namespace zolt::platform {

std::optional<SourceSize> ShowableSource(const OverlaySetup& setup, ScreenSize largest) {
  const SourceSize source = SourceSizeOf(setup);
  if (setup.length != sizeof(OverlaySetup) || setup.sourceFormat != FOURCC_R565) return {};
  if (source.width <= 0 || source.height <= 0) return {};
  if (source.width > largest.width || source.height > largest.height) return {};
  if (setup.sourcePitch < source.width * 2) return {};
  return source;
}

uint32_t ConfigureOverlay(const OverlaySetup& setup) {
  return backend::ConfigureOverlaySource(setup, ShowableSource(setup, LargestOverlaySource()));
}

}  // namespace zolt::platform
