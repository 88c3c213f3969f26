/*
 * Checks the frame-time statistics and the overlay that prints them. Samples go in through add,
 * and the median and percentiles are read back against values worked out by hand. The last test
 * passes the same statistics to a draw list and reads its entries.
 */
#include "render/FrameStats.h"

#include <gtest/gtest.h>

namespace render {
namespace {

TEST(FrameTimeStats, MedianAndNearestRankPercentiles) {
  struct Case {
    const char* name;
    std::vector<double> samples;
    double median, p99;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // added out of order
  std::vector<double> spike(99, 10.0);
  spike.push_back(50.0);
  // The 99th percentile is a real sample, at rank ceil(0.99 × n) in sorted order. Of 100 samples
  // that is the 99th, so a single 50 ms spike at rank 100 leaves it at 10.
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"one", {16.6}, 16.6, 16.6},
      {"odd", {3, 1, 2}, 2, 3},
      {"even", {4, 1, 3, 2}, 2.5, 4},
      {"1..100", hundred, 50.5, 99},
      {"one slow frame in a hundred", spike, 10, 10},
  };
  for (const Case& c : cases) {
    FrameTimeStats stats;
    for (double s : c.samples) stats.add(s);
    EXPECT_DOUBLE_EQ(stats.median(), c.median) << c.name;
    EXPECT_DOUBLE_EQ(stats.percentile(99), c.p99) << c.name;
  }
}

TEST(FrameTimeStats, KeepsOnlyTheLatestFrames) {
  FrameTimeStats stats(4);
  // Six samples enter a window of four, so 1, 2, 3, 4 remain and the median is (2 + 3) / 2.
  for (double s : {100.0, 100.0, 1.0, 2.0, 3.0, 4.0}) stats.add(s);
  EXPECT_EQ(stats.count(), 4u);
  EXPECT_DOUBLE_EQ(stats.percentile(100), 4.0);  // both slow frames have left the window
  EXPECT_DOUBLE_EQ(stats.median(), 2.5);
  stats.clear();
  EXPECT_EQ(stats.count(), 0u);
}

TEST(FrameTimeOverlay, AddsAPanelWithBothFigures) {
  FrameTimeStats stats;
  for (double s : {10.0, 12.0, 30.0}) stats.add(s);
  DrawList list;
  list.ui.push_back(UiRect{});  // the game's own UI stays in front of it in order
  appendFrameTimeOverlay(list, stats, {20, 30});
  ASSERT_EQ(list.ui.size(), 3u);
  const auto& panel = std::get<UiRect>(list.ui[1]);
  const auto& text = std::get<UiText>(list.ui[2]);
  EXPECT_EQ(panel.rect.x, 20);
  EXPECT_EQ(panel.rect.y, 30);
  EXPECT_NE(text.text.find("12.0 ms median"), std::string::npos) << text.text;
  EXPECT_NE(text.text.find("30.0 ms p99"), std::string::npos) << text.text;
}

}  // namespace
}  // namespace render
