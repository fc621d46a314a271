// The rain as the options tune it: the style (runs, trails or grid), the share of columns or
// cells lit, speeds in rows per second, glyph changes, and the time between frames that such
// speeds move by.
#pragma once

#include <cstdint>

#include "app/command_line.h"
#include "app/options.h"
#include "app/rain.h"

namespace drizel {

// Sets the rain's columns up for the options in force: InitRain with the settings' speeds,
// then speeds in rows per second when asked for (the grid always has them), then the
// trails' streams, the grid's heads or the share of runs columns shown, and the glyph
// changes asked for. Every speed is `speedShare` of what the options give.
void StartRainStyle(Rain& rain, const Options& tuned, const FrameSettings& settings,
                    double speedShare = 1.0);
// Moves the rain on by one frame in its style, `seconds` after the last.
void StepRainStyle(Rain& rain, const Options& tuned, double seconds);

// Gives every column a speed in rows per second, uniform in [slowest, fastest).
void GiveRowSpeeds(Rain& rain, double slowest, double fastest);
// Shows `percent` of the columns (at least one), chosen at random, and hides the others.
void ShowColumns(Rain& rain, int32_t percent);

// The seconds between frames, read off the millisecond counter: 0 for the first frame, at
// most kLongestFrame however long a frame took, so that the rain does not leap after a pause.
class FrameClock {
 public:
  static constexpr double kLongestFrame = 1.0;
  double Tick(uint32_t milliseconds);

 private:
  bool started_ = false;
  uint32_t last_ = 0;
};

}  // namespace drizel
