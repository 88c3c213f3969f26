/*
 * Keeps the most recent frame times in a fixed-size ring and derives a median and percentiles from
 * them, which the overlay prints on a panel. Each statistic sorts a fresh copy, leaving the ring's
 * own order alone.
 */
#include "render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {

// A capacity of 0 is raised to 1, since add takes a remainder by it.
FrameTimeStats::FrameTimeStats(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {
  samples_.reserve(capacity_);
}

void FrameTimeStats::add(double milliseconds) {
  if (samples_.size() < capacity_) {
    samples_.push_back(milliseconds);
  } else {
    // Once full, next_ points at the oldest sample, which is overwritten.
    samples_[next_] = milliseconds;
    next_ = (next_ + 1) % capacity_;
  }
}

void FrameTimeStats::clear() {
  samples_.clear();
  next_ = 0;
}

std::vector<double> FrameTimeStats::sorted() const {
  std::vector<double> copy = samples_;
  std::sort(copy.begin(), copy.end());
  return copy;
}

double FrameTimeStats::median() const {
  if (samples_.empty()) return 0;
  const auto s = sorted();
  const size_t n = s.size();
  return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) * 0.5;
}

double FrameTimeStats::percentile(double p) const {
  if (samples_.empty()) return 0;
  const auto s = sorted();
  // Nearest rank, without interpolation: for 240 samples p99 gives ceil(237.6) = 238, so index
  // 237. The lower bound of 1 makes p = 0 return the smallest sample.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(s.size()));
  const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
  return s[std::min(index, s.size() - 1)];
}

void appendFrameTimeOverlay(DrawList& list, const FrameTimeStats& stats, Vec2 topLeft, float fontSize) {
  char text[160];
  std::snprintf(text, sizeof text, "frame  %.1f ms median\n<color=#ffd27a>%.1f ms p99</color>  (%zu frames)",
                stats.median(), stats.percentile(99), stats.count());
  // Sized for the longest line at DejaVu Sans' widths, so the panel needs no text measuring.
  const float width = fontSize * 14.5f;
  // Room for two lines plus the label's inset of 4 above and below: at font size 20 the panel is
  // 60 high.
  const float height = fontSize * 2.6f + 8;
  UiRect& panel = list.addRect();
  panel.rect = {topLeft.x, topLeft.y, width, height};
  panel.colour = {0.05f, 0.06f, 0.08f, 0.72f};
  UiText& label = list.addText();
  label.rect = {topLeft.x + 6, topLeft.y + 4, width - 12, height - 8};
  label.text = text;
  label.fontSize = fontSize;
  label.colour = {0.92f, 0.95f, 0.98f, 1};
  label.wrap = false;
}

}  // namespace render
