#pragma once
// UI rects as triangles: a fill amount below 1 becomes geometry (a shorter quad, or a fan for the
// radial fill), so one plain textured shader draws every UI element.
#include "render/DrawList.h"

#include <vector>

namespace render::detail {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color colour;
};

// Appends the triangles of `rect` (three vertices each): its fill, its texture area, its rotation.
void appendUiRect(std::vector<UiVertex>& out, const UiRect& rect);
// Appends one glyph or any plain axis-aligned quad.
void appendQuad(std::vector<UiVertex>& out, Rect screen, Rect uv, Color colour);

}  // namespace render::detail
