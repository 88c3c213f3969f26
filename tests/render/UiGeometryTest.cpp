#include "UiGeometry.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace render::detail {
namespace {

float area(const std::vector<UiVertex>& v) {
  float sum = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

std::vector<UiVertex> filled(FillMethod method, float amount, bool reversed = false, Rect rect = {10, 20, 200, 100}) {
  UiRect r;
  r.rect = rect;
  r.fill = method;
  r.fillAmount = amount;
  r.fillReversed = reversed;
  std::vector<UiVertex> out;
  appendUiRect(out, r);
  return out;
}

TEST(UiGeometry, StraightFillsCoverTheirShareOfTheRect) {
  for (const FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical}) {
    for (const bool reversed : {false, true}) {
      for (const float amount : {0.0f, 0.1f, 0.3f, 0.5f, 0.77f, 1.0f, 1.5f}) {
        EXPECT_NEAR(area(filled(method, amount, reversed)) / 20000.0f, std::clamp(amount, 0.0f, 1.0f), 1e-4f)
            << static_cast<int>(method) << " reversed " << reversed << " amount " << amount;
      }
    }
  }
}

// A radial fill sweeps an angle (a clock hand), so it covers its share of the area only where the
// hand stops on a corner or an edge's middle.
TEST(UiGeometry, RadialFillSweepsItsShareOfTheTurn) {
  for (const float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.875f, 1.0f})
    EXPECT_NEAR(area(filled(FillMethod::Radial, amount)) / 20000.0f, amount, 1e-4f) << amount;
  // The hand's end at 0.1 of a turn: 36° clockwise from straight up, in the rect's own 0..1 space.
  const auto fan = filled(FillMethod::Radial, 0.1f, false, {0, 0, 1, 1});
  const Vec2 hand = fan.back().position - Vec2(0.5f);
  EXPECT_NEAR(std::atan2(hand.x, -hand.y), glm::radians(36.0f), 1e-4f);
}

TEST(UiGeometry, FillsGrowFromTheirDocumentedSide) {
  struct Case {
    FillMethod method;
    bool reversed;
    Vec2 insideUnit;   // a point (in the rect's 0..1 space) that a 0.25 fill covers
    Vec2 outsideUnit;  // and one it does not
  };
  const Case cases[] = {
      {FillMethod::Horizontal, false, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {FillMethod::Horizontal, true, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {FillMethod::Vertical, false, {0.5f, 0.9f}, {0.5f, 0.1f}},  // from the bottom (Y down)
      {FillMethod::Vertical, true, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {FillMethod::Radial, false, {0.8f, 0.2f}, {0.2f, 0.2f}},    // clockwise from the top
      {FillMethod::Radial, true, {0.2f, 0.2f}, {0.8f, 0.2f}},
  };
  auto covers = [](const std::vector<UiVertex>& v, Vec2 p) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
      const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
      const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
      if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
  };
  for (const Case& c : cases) {
    UiRect rect;
    rect.rect = {0, 0, 1, 1};
    rect.fill = c.method;
    rect.fillAmount = 0.25f;
    rect.fillReversed = c.reversed;
    std::vector<UiVertex> out;
    appendUiRect(out, rect);
    EXPECT_TRUE(covers(out, c.insideUnit)) << static_cast<int>(c.method) << c.reversed;
    EXPECT_FALSE(covers(out, c.outsideUnit)) << static_cast<int>(c.method) << c.reversed;
  }
}

TEST(UiGeometry, TextureCoordinatesFollowTheCut) {
  UiRect rect;
  rect.rect = {0, 0, 100, 10};
  rect.fill = FillMethod::Horizontal;
  rect.fillAmount = 0.5f;
  std::vector<UiVertex> out;
  appendUiRect(out, rect);
  float maxU = 0, maxX = 0;
  for (const auto& v : out) {
    maxU = std::max(maxU, v.uv.x);
    maxX = std::max(maxX, v.position.x);
  }
  EXPECT_FLOAT_EQ(maxX, 50);
  EXPECT_FLOAT_EQ(maxU, 0.5f);  // the sprite is cut, not squeezed
}

TEST(UiGeometry, RotationTurnsTheRectAboutItsPivot) {
  struct Case {
    float degrees;
    Vec2 pivot;
    Rect expectedBounds;
  };
  const Case cases[] = {
      {90, {0.5f, 0.5f}, {40, -40, 20, 100}},  // a 100×20 bar stood on end about its middle
      {90, {0, 0}, {-20, 0, 20, 100}},         // about its top-left corner: clockwise swings it down
      {180, {0.5f, 0.5f}, {0, 0, 100, 20}},
  };
  for (const Case& c : cases) {
    UiRect rect;
    rect.rect = {0, 0, 100, 20};
    rect.rotationDegrees = c.degrees;
    rect.pivot = c.pivot;
    std::vector<UiVertex> out;
    appendUiRect(out, rect);
    Vec2 low(1e9f), high(-1e9f);
    for (const auto& v : out) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    EXPECT_NEAR(low.x, c.expectedBounds.x, 1e-3f) << c.degrees;
    EXPECT_NEAR(low.y, c.expectedBounds.y, 1e-3f) << c.degrees;
    EXPECT_NEAR(high.x - low.x, c.expectedBounds.width, 1e-3f) << c.degrees;
    EXPECT_NEAR(high.y - low.y, c.expectedBounds.height, 1e-3f) << c.degrees;
    EXPECT_NEAR(area(out), 2000, 1e-2f);
  }
}

}  // namespace
}  // namespace render::detail
