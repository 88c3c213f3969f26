#pragma once
// Recent frame times and the overlay that shows them (F3 in the game).
#include "render/DrawList.h"

#include <cstddef>
#include <vector>

namespace render {

class FrameTimeStats {
 public:
  explicit FrameTimeStats(size_t capacity = 240);  // keeps the latest `capacity` frames

  void add(double milliseconds);
  size_t count() const { return samples_.size(); }
  void clear();

  // 0 when empty. The median of an even count is the mean of the two middle frames.
  double median() const;
  // The nearest-rank percentile (0 < p ≤ 100): the smallest frame time that at least p% of the
  // frames do not exceed.
  double percentile(double p) const;

 private:
  std::vector<double> sorted() const;

  size_t capacity_;
  std::vector<double> samples_;
  size_t next_ = 0;  // where the next sample goes once the ring is full
};

// Appends a small panel with the median and 99th-percentile frame times to the list's UI, at
// `topLeft` in screen pixels.
void appendFrameTimeOverlay(DrawList& list, const FrameTimeStats& stats, Vec2 topLeft = {8, 8}, float fontSize = 14);

}  // namespace render
