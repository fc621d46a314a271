#include "platform/frame_damage.h"

#include <algorithm>
#include <cstring>

namespace zolt::platform {

namespace {

const uint16_t* RowOf(const uint16_t* pixels, std::ptrdiff_t pitch, int32_t y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * pitch);
}

// The changed bits of each column of the row, gathered into `changes`: four pixels at a
// time in 64-bit words (whose lanes stay apart), the rest one by one.
void GatherRow(const uint16_t* before, const uint16_t* now, int32_t width, uint16_t* changes) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    uint64_t a = 0, b = 0, gathered = 0;
    std::memcpy(&a, before + x, 8);
    std::memcpy(&b, now + x, 8);
    std::memcpy(&gathered, changes + x, 8);
    gathered |= a ^ b;
    std::memcpy(changes + x, &gathered, 8);
  }
  for (; x < width; ++x) changes[x] |= before[x] ^ now[x];
}

// The changed columns of the band's rows [top, bottom) gathered in kept.columnChanges; the
// first and last changed rows, or -1 where none changed.
void GatherBand(KeptFrame& kept, const uint16_t* pixels, std::ptrdiff_t pitch, int32_t top,
                int32_t bottom, int32_t& firstRow, int32_t& lastRow) {
  const int32_t width = kept.width;
  const auto rowBytes = static_cast<std::size_t>(width) * 2;
  uint16_t* changes = kept.columnChanges.data();
  firstRow = lastRow = -1;
  for (int32_t y = top; y < bottom; ++y) {
    const uint16_t* before = kept.heldElsewhere
                                 ? kept.heldElsewhere(y)
                                 : kept.pixels.data() + static_cast<std::size_t>(y) * width;
    const uint16_t* now = RowOf(pixels, pitch, y);
    if (std::memcmp(before, now, rowBytes) == 0) continue;
    if (firstRow < 0) {
      std::fill_n(changes, width, 0);
      firstRow = y;
    }
    lastRow = y;
    GatherRow(before, now, width, changes);
  }
}

// Adds the rectangle, or grows one of the band above (`above`, indices of the rectangles that
// reach down to the new one's top) that has its columns; notes it in `below` when it reaches
// the band's bottom row.
void AddRect(std::vector<FrameRect>& changed, const std::vector<std::size_t>& above,
             std::vector<std::size_t>& below, const FrameRect& rect, int32_t bandBottom) {
  std::size_t index = changed.size();
  for (const std::size_t candidate : above) {
    const FrameRect& upper = changed[candidate];
    if (upper.x == rect.x && upper.width == rect.width && upper.y + upper.height == rect.y) {
      index = candidate;
      break;
    }
  }
  if (index == changed.size()) {
    changed.push_back(rect);
  } else {
    changed[index].height += rect.height;
  }
  if (rect.y + rect.height == bandBottom) below.push_back(index);
}

}  // namespace

void FindChangedRects(KeptFrame& kept, const uint16_t* pixels, std::ptrdiff_t pitch,
                      std::vector<FrameRect>& changed) {
  changed.clear();
  const int32_t width = kept.width;
  kept.columnChanges.resize(static_cast<std::size_t>(width));
  const uint16_t* changes = kept.columnChanges.data();
  std::vector<std::size_t> above, below;
  for (int32_t top = 0; top < kept.height; top += kDamageBandRows) {
    const int32_t bottom = std::min(top + kDamageBandRows, kept.height);
    int32_t firstRow = 0, lastRow = 0;
    GatherBand(kept, pixels, pitch, top, bottom, firstRow, lastRow);
    below.clear();
    // A top row below the band's first is below no rectangle of the band above.
    if (firstRow != top) above.clear();
    for (int32_t x = 0; firstRow >= 0 && x < width;) {
      while (x < width && changes[x] == 0) ++x;
      if (x == width) break;
      const int32_t start = x;
      int32_t end = ++x;  // one past the last changed column of the span
      for (; x < width && x - end < kDamageGap; ++x) {
        if (changes[x] != 0) end = x + 1;
      }
      AddRect(changed, above, below, {start, firstRow, end - start, lastRow - firstRow + 1},
              bottom);
      x = end;
    }
    above.swap(below);
  }
}

const std::vector<FrameRect>& FrameChanges(FrameDamage& damage, const uint16_t* pixels,
                                           int32_t width, int32_t height, std::ptrdiff_t pitch,
                                           bool stillShown) {
  KeptFrame& kept = damage.kept;
  const bool comparable = kept.valid && kept.width == width && kept.height == height;
  if (stillShown && comparable && damage.wholeFramesLeft == 0) {
    FindChangedRects(kept, pixels, pitch, damage.changed);
    KeepChangedRects(kept, pixels, pitch, damage.changed);
    // The rectangles' pixels, and what each costs beside them.
    int64_t cost = 0;
    for (const FrameRect& rect : damage.changed) {
      cost += int64_t{rect.width} * rect.height + kRectanglePixels;
    }
    if (3 * cost <= 2 * int64_t{width} * height) return damage.changed;
    // Dearer than the whole frame would be: sent whole, and the next frames without a look.
    damage.wholeFramesLeft = kWholeFramesAfterBusy;
  } else if (damage.wholeFramesLeft > 0) {
    --damage.wholeFramesLeft;
  }
  damage.changed.assign(1, {0, 0, width, height});
  KeepWholeFrame(kept, pixels, width, height, pitch);
  return damage.changed;
}

bool IsWholeFrame(const std::vector<FrameRect>& changed, int32_t width, int32_t height) {
  return changed.size() == 1 && changed[0] == FrameRect{0, 0, width, height};
}

void KeepWholeFrame(KeptFrame& kept, const uint16_t* pixels, int32_t width, int32_t height,
                    std::ptrdiff_t pitch) {
  kept.width = width;
  kept.height = height;
  kept.valid = true;
  if (kept.heldElsewhere) return;
  kept.pixels.resize(static_cast<std::size_t>(width) * height);
  KeepChangedRects(kept, pixels, pitch, {{0, 0, width, height}});
}

void KeepChangedRects(KeptFrame& kept, const uint16_t* pixels, std::ptrdiff_t pitch,
                      const std::vector<FrameRect>& changed) {
  if (kept.heldElsewhere) return;
  for (const FrameRect& rect : changed) {
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
      std::memcpy(kept.pixels.data() + static_cast<std::size_t>(y) * kept.width + rect.x,
                  RowOf(pixels, pitch, y) + rect.x, static_cast<std::size_t>(rect.width) * 2);
    }
  }
}

}  // namespace zolt::platform
