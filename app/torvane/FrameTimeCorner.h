#pragma once
// Where the frame-time overlay (F3) sits on the game's screen: clear of the HUD's buttons.
#include "render/DrawList.h"
#include "render/FrameStats.h"

namespace torvane {

// Adds the frame-time overlay to `list` for a screen of `width` x `height` pixels.
void appendFrameTimeCorner(render::DrawList& list, const render::FrameTimeStats& stats, int width, int height);

}  // namespace torvane
