/*
 * Turns UI rects into triangle vertices appended to the caller's vector. appendUiRect notes the
 * vector's length, lets appendFilled choose a full quad, a shortened quad or a fan, then rotates
 * just the vertices added since. Shapes are described in the rect's own 0..1 coordinates and
 * mapped to screen and texture by the same step, so a partly filled image is cut off rather than
 * squeezed.
 */
#include "UiGeometry.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace render::detail {
namespace {

// Maps a point given in the rect's own 0..1 coordinates to a vertex.
UiVertex at(const Rect& screen, const Rect& uv, Color colour, Vec2 unit) {
  return {{screen.x + unit.x * screen.width, screen.y + unit.y * screen.height},
          {uv.x + unit.x * uv.width, uv.y + unit.y * uv.height},
          colour};
}

void appendUnitQuad(std::vector<UiVertex>& out, const Rect& screen, const Rect& uv, Color colour, Vec2 from, Vec2 to) {
  const UiVertex a = at(screen, uv, colour, {from.x, from.y});
  const UiVertex b = at(screen, uv, colour, {to.x, from.y});
  const UiVertex c = at(screen, uv, colour, {to.x, to.y});
  const UiVertex d = at(screen, uv, colour, {from.x, to.y});
  // The two triangles share the diagonal a to c; its ends are repeated because no index list goes
  // with the vertices.
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Where the ray from the centre at `angle` (clockwise from straight up) leaves the unit square.
Vec2 edgePoint(float angle) {
  const Vec2 direction{std::sin(angle), -std::cos(angle)};
  // Stretches the direction until its larger component is 0.5, which is the square's edge. At 45
  // degrees both components are about 0.707, so the result is the top-right corner (1, 0).
  const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
  return Vec2(0.5f) + direction * reach;
}

void appendRadial(std::vector<UiVertex>& out, const Rect& screen, const Rect& uv, Color colour, float amount,
                  bool counterClockwise) {
  // The fan stops at each corner the sweep passes, so it follows the square's edges exactly.
  const float sweep = amount * glm::two_pi<float>();
  const float eighth = glm::quarter_pi<float>();
  const UiVertex centre = at(screen, uv, colour, Vec2(0.5f));
  auto point = [&](float angle) { return at(screen, uv, colour, edgePoint(counterClockwise ? -angle : angle)); };
  float angle = 0;
  // With amount 0.3 the sweep is 108 degrees: one triangle covers 0 to 45, the next is cut short
  // from 135 to 108 and the loop ends. The last stop closes the top edge, which is split where the
  // sweep starts.
  for (const float corner : {eighth, 3 * eighth, 5 * eighth, 7 * eighth, 8 * eighth}) {
    const float next = std::min(corner, sweep);
    out.insert(out.end(), {centre, point(angle), point(next)});
    angle = next;
    if (angle >= sweep) break;
  }
}

}  // namespace

void appendQuad(std::vector<UiVertex>& out, Rect screen, Rect uv, Color colour) {
  appendUnitQuad(out, screen, uv, colour, {0, 0}, {1, 1});
}

namespace {

void appendFilled(std::vector<UiVertex>& out, const UiRect& rect) {
  const Rect& uv = rect.uv;
  const float amount = std::clamp(rect.fillAmount, 0.0f, 1.0f);
  // A full radial fill also takes this path, giving two triangles instead of a fan of five.
  if (rect.fill == FillMethod::None || amount >= 1.0f) {
    appendQuad(out, rect.rect, uv, rect.colour);
    return;
  }
  if (amount <= 0.0f) return;
  switch (rect.fill) {
    case FillMethod::Horizontal:
      if (rect.fillReversed) {
        appendUnitQuad(out, rect.rect, uv, rect.colour, {1 - amount, 0}, {1, 1});
      } else {
        appendUnitQuad(out, rect.rect, uv, rect.colour, {0, 0}, {amount, 1});
      }
      break;
    case FillMethod::Vertical:
      if (rect.fillReversed) {
        appendUnitQuad(out, rect.rect, uv, rect.colour, {0, 0}, {1, amount});
      } else {
        // Y points down, so the unreversed fill grows from the bottom: amount 0.25 covers 0.75 to
        // 1.
        appendUnitQuad(out, rect.rect, uv, rect.colour, {0, 1 - amount}, {1, 1});
      }
      break;
    case FillMethod::Radial:
      appendRadial(out, rect.rect, uv, rect.colour, amount, rect.fillReversed);
      break;
    case FillMethod::None: break;
  }
}

// Turns the vertices from `first` on about the pivot; clockwise on screen, as Y points down.
void rotate(std::vector<UiVertex>& out, size_t first, const UiRect& rect) {
  const float angle = glm::radians(rect.rotationDegrees);
  const float c = std::cos(angle), s = std::sin(angle);
  const Vec2 pivot{rect.rect.x + rect.pivot.x * rect.rect.width, rect.rect.y + rect.pivot.y * rect.rect.height};
  for (size_t i = first; i < out.size(); ++i) {
    // Turning in screen units, not 0..1, keeps the corners of a non-square rect square.
    const Vec2 d = out[i].position - pivot;
    out[i].position = pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
}

}  // namespace

void appendUiRect(std::vector<UiVertex>& out, const UiRect& rect) {
  const size_t first = out.size();
  appendFilled(out, rect);
  if (rect.rotationDegrees != 0) rotate(out, first, rect);
}

}  // namespace render::detail
