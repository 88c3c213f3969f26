#include "FrameTimeCorner.h"

namespace torvane {

namespace {
constexpr float kFontSize = 14;
constexpr float kMargin = 8;
}  // namespace

// At the left edge, halfway down: the HUD keeps its buttons and readouts in the corners and along
// the top and bottom edges (pause and health top left, the touch stick bottom left), and nothing
// at mid-height on the left.
void appendFrameTimeCorner(render::DrawList& list, const render::FrameTimeStats& stats, int width, int height) {
  (void)width;
  const float panelHeight = kFontSize * 2.6f + 8;  // as appendFrameTimeOverlay sizes its panel
  render::appendFrameTimeOverlay(list, stats, {kMargin, (static_cast<float>(height) - panelHeight) * 0.5f}, kFontSize);
}

}  // namespace torvane
