// The video overlay: a buffer of RGB565 source pixels that the overlay shows scaled to a
// destination rectangle of the screen. The two records are laid out byte for byte as the
// overlay exchanges them; a back end supplies the operations at the end (platform/back_end.h
// says which).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/window.h"

namespace zolt::platform {

static_assert(std::endian::native == std::endian::little,
              "the overlay records hold little-endian 32-bit fields");

// A four-character code, the first character in the lowest byte.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t FOURCC_R565 = FourCc('R', '5', '6', '5');  // 16-bit RGB565 pixels
constexpr uint32_t FOURCC_LUT8 = FourCc('L', 'U', 'T', '8');  // a palette screen mode
static_assert(FOURCC_R565 == 0x35363552 && FOURCC_LUT8 == 0x3854554C);

// Return codes of the overlay operations.
constexpr uint32_t HWVIDEO_DONE = 0;
constexpr uint32_t HWVIDEO_ERROR = 2;
constexpr uint32_t HWVIDEO_ERROR_BACKGROUND = 4;
constexpr uint32_t HWVIDEO_ERROR_NO_HW = 6;
constexpr uint32_t HWVIDEO_ERROR_PARAMETER = 7;
constexpr uint32_t HWVIDEO_ERROR_LOW_VRAM = 8;
constexpr uint32_t HWVIDEO_ERROR_USED = 9;

// What the overlay can do (52 bytes). Fields not named are zero on the way in and not read.
struct OverlayCaps {
  uint32_t length = 0;              // the record's size in bytes, set by the caller
  uint32_t unnamedFields[7] = {};   // not read
  uint32_t screenColourFormat = 0;  // FOURCC of the screen mode
  uint32_t scanLineAlignment = 0;   // mask: source line pitches are rounded up with it
  uint32_t sourceFormatCount = 0;   // room in the list on the way in, formats on the way out
  uint32_t sourceFormatList = 0;    // short address of count FOURCCs, 0 for none
  uint32_t lastUnnamedField = 0;    // not read
};
static_assert(sizeof(OverlayCaps) == 52);
static_assert(offsetof(OverlayCaps, screenColourFormat) == 32);
static_assert(offsetof(OverlayCaps, scanLineAlignment) == 36);
static_assert(offsetof(OverlayCaps, sourceFormatCount) == 40);
static_assert(offsetof(OverlayCaps, sourceFormatList) == 44);

// How the overlay is to show the source (56 bytes).
struct OverlaySetup {
  uint32_t length = 0;        // the record's size in bytes, set by the caller
  Rect destination;           // on the desktop
  uint32_t sourceWidth = 0;   // the buffer's width in pixels
  uint32_t sourceHeight = 0;  // the buffer's height in rows
  uint32_t sourcePitch = 0;   // bytes from one row of the buffer to the next
  uint32_t sourceFormat = 0;  // FOURCC of the buffer's pixels
  uint32_t colourKey = 0;     // 0xRRGGBB: the overlay shows where the screen shows this colour
  Rect source;                // left, bottom, right, top of the source; bottom - top rows
};
static_assert(sizeof(OverlaySetup) == 56);
static_assert(offsetof(OverlaySetup, destination) == 4);
static_assert(offsetof(OverlaySetup, sourceWidth) == 20);
static_assert(offsetof(OverlaySetup, sourcePitch) == 28);
static_assert(offsetof(OverlaySetup, colourKey) == 36);
static_assert(offsetof(OverlaySetup, source) == 40);

// The size of a set-up's source: right - left columns by bottom - top rows (its rectangle
// counts rows downwards), in 64 bits, where no difference of two fields overflows. Not
// positive on an axis without pixels.
struct SourceSize {
  int64_t width = 0;   // right - left
  int64_t height = 0;  // bottom - top
};
// The size of the set-up's source rectangle.
constexpr SourceSize SourceSizeOf(const OverlaySetup& setup) {
  return {int64_t{setup.source.right} - setup.source.left,
          int64_t{setup.source.bottom} - setup.source.top};
}

// Prepares the overlay for the program; HWVIDEO_DONE when it can be used.
uint32_t InitOverlay();
// The widest and the highest source that the overlay can show, once InitOverlay has
// succeeded; INT32_MAX on an axis without a limit of its own.
ScreenSize LargestOverlaySource();
// Fills the screen format, the alignment and the number of source formats, and the format
// list when it has room for all of them; HWVIDEO_DONE only then.
uint32_t QueryOverlayCaps(OverlayCaps& caps);
// Shows source pixels of the set-up's geometry at its destination from now on; HWVIDEO_DONE
// when the overlay took it, HWVIDEO_ERROR_PARAMETER for a set-up it cannot show (not R565, a
// wrong length, no pixels, a source larger than LargestOverlaySource, a pitch too short for a
// row). After a failure no buffer exists until a set-up succeeds.
uint32_t ConfigureOverlay(const OverlaySetup& setup);
// Gives the buffer, rows sourcePitch bytes apart, until EndOverlayUpdate; `flag` holds 1.
uint32_t BeginOverlayUpdate(void*& buffer, uint32_t& flag);
// Shows what was written into the buffer since BeginOverlayUpdate.
uint32_t EndOverlayUpdate();
// Shows a whole source of the set-up's geometry straight from the program's memory (rows
// `pitch` bytes apart) when the overlay can read it in place, with no update around it;
// HWVIDEO_DONE then. The pixels are read only during the call, so the program may free or
// reuse them at once. Any other code: nothing was shown, and the frame goes through an update
// instead.
uint32_t ShowOverlayFrame(const void* pixels, uint32_t pitch);
// From the next set-up on, scales the source by repeating its pixels (true) or smoothly
// (false, as at start).
void UseNearestScaling(bool nearest);
// Releases the overlay.
void CloseOverlay();

}  // namespace zolt::platform
