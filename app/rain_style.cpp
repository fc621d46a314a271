/*
 * Starts and steps the rain in the style the options choose, and measures the seconds the steps
 * run on. The layout must be in force before StartRainStyle, which fills only the columns that
 * exist. StepRainStyle needs the same options again, since they decide which of a column's speeds
 * is used.
 */
#include "app/rain_style.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/grid.h"
#include "app/random.h"
#include "app/trails.h"

namespace drizel {

void GiveRowSpeeds(Rain& rain, double slowest, double fastest) {
  for (RainColumn& column : rain.columns) {
    column.rowsPerSecond = slowest + RandomReal() * (fastest - slowest);
  }
}

void ShowColumns(Rain& rain, int32_t percent) {
  const auto count = static_cast<int32_t>(rain.columns.size());
  // At least one column stays shown: 1 percent of 40 rounds 0.4 down to 0, which is raised to 1.
  const int32_t shown =
      std::max<int32_t>(1, static_cast<int32_t>(std::lround(count * percent / 100.0)));
  // A random choice of `shown` columns: the first `shown` of a shuffled order.
  std::vector<int32_t> order(static_cast<std::size_t>(count));
  for (int32_t c = 0; c < count; ++c) order[c] = c;
  // Shuffles from the end, swapping each place with a random one at or before it.
  for (int32_t c = count - 1; c > 0; --c) std::swap(order[c], order[RandomInteger(c + 1)]);
  for (int32_t i = 0; i < count; ++i) rain.columns[order[i]].shown = i < shown;
}

void StartRainStyle(Rain& rain, const Options& tuned, const FrameSettings& settings,
                    double speedShare) {
  InitRain(rain, settings.minScrollSpeed * speedShare, settings.scrollSpeedRange * speedShare);
  if (tuned.fastestRows > 0.0) {
    GiveRowSpeeds(rain, tuned.slowestRows * speedShare, tuned.fastestRows * speedShare);
  } else if (tuned.style == RainStyle::kGrid) {
    GiveRowSpeeds(rain, kGridSlowestRows * speedShare, kGridFastestRows * speedShare);
  }
  const int32_t density = tuned.density > 0 ? tuned.density : kDefaultTrailsDensity;
  if (tuned.style == RainStyle::kTrails) {
    InitTrails(rain, density);
  } else if (tuned.style == RainStyle::kGrid) {
    InitGrid(rain, density);
  } else if (tuned.density > 0) {
    ShowColumns(rain, tuned.density);
  }
  // Set after the style's own start, so that an asked-for rate has the last word: 300 a minute
  // becomes 5 a second, and 0 is a real rate, not the default.
  if (tuned.changes != kDefaultChanges) rain.changesPerSecond = tuned.changes / 60.0;
}

void StepRainStyle(Rain& rain, const Options& tuned, double seconds) {
  if (tuned.style == RainStyle::kTrails) {
    StepTrails(rain, seconds);
  } else if (tuned.style == RainStyle::kGrid) {
    StepGrid(rain, seconds);
  } else if (tuned.fastestRows > 0.0) {
    StepRainFor(rain, seconds);
  } else {
    StepRain(rain);
  }
}

double FrameClock::Tick(uint32_t milliseconds) {
  const bool first = !started_;
  // Unsigned subtraction survives the counter's wrap: from 4294967290 to 10 is 16 ms. On the first
  // call the result means nothing and 0.0 is returned instead.
  const uint32_t elapsed = milliseconds - last_;
  started_ = true;
  last_ = milliseconds;
  if (first) return 0.0;
  return std::min(elapsed / 1000.0, kLongestFrame);
}

}  // namespace drizel
