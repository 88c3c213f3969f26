#pragma once
// An axis-aligned rectangle: a position (its minimum corner) and a size.
#include "engine/Math.h"
#include "engine/Reflection.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so that points on a shared edge of two rectangles hit both.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // The part of this rectangle inside `other` (no width or height when they do not overlap).
  Rect clippedTo(const Rect& other) const {
    const Vec2 lo = glm::max(min(), other.min()), hi = glm::max(glm::min(max(), other.max()), lo);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  bool operator==(const Rect&) const = default;

  static void reflect(RecordBuilder<Rect>& r) {
    r.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
  }
};

}  // namespace engine
