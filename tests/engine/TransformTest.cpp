// Transforms: Euler angles, hierarchy, look-at and rotation about a point.
#include <gtest/gtest.h>

#include "TempContent.h"
#include "engine/Engine.h"

using engine::Vec3;

namespace {
// Compares component by component with an absolute tolerance. A mismatch is reported from inside
// this helper and the test goes on, so the printed values are the clue to which call failed.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transforms, EulerAnglesRoundTripAndNameTheUsualAxes) {
  for (Vec3 angles : {Vec3(0, 0, 0), Vec3(30, 45, 10), Vec3(350, 270, 180), Vec3(89, 10, 0), Vec3(0, 359, 0)}) {
    // Angles are not compared directly, because different Euler triples can describe one rotation:
    // 350 degrees may come back as -10. The forward vectors turned by both are compared instead.
    const Vec3 back = engine::eulerFromQuat(engine::quatFromEuler(angles));
    const float d = glm::length(glm::vec3(engine::quatFromEuler(back) * Vec3(0, 0, 1)) -
                                glm::vec3(engine::quatFromEuler(angles) * Vec3(0, 0, 1)));
    EXPECT_LT(d, 1e-4f) << angles.x << "," << angles.y << "," << angles.z;
  }
  expectNear(engine::quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});   // yaw turns forward to the right
  expectNear(engine::quatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});  // positive pitch looks down
}

TEST(Transforms, ParentingKeepsOrMovesTheWorldPlacement) {
  enginetest::TempContent content;
  auto e = content.engine();
  auto& parent = e->createObject("P");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  auto& child = e->createObject("C");
  child.transform().setPosition({10, 0, 5});
  child.transform().setParent(&parent.transform());
  expectNear(child.transform().position(), {10, 0, 5});
  // The world offset from parent to child is (0, 0, 5). With the parent yawed by 90 degrees its
  // right axis points along world -z, so that offset reads as -5 along local x.
  expectNear(child.transform().localPosition(), {-5, 0, 0});
  // Passing false keeps the local values instead of the world placement, so the local (-5, 0, 0)
  // becomes the world position.
  child.transform().setParent(nullptr, false);
  expectNear(child.transform().position(), {-5, 0, 0});
  EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(Transforms, LookAtAndRotateAround) {
  enginetest::TempContent content;
  auto e = content.engine();
  auto& o = e->createObject("O");
  o.transform().setPosition({0, 0, 0});
  o.transform().lookAt({0, 0, -10});
  expectNear(o.transform().forward(), {0, 0, -1});
  expectNear(o.transform().up(), {0, 1, 0});
  o.transform().setPosition({5, 0, 0});
  // The object circles the origin on a radius of 5. A quarter turn about +y carries +x to -z, as
  // it carries +z to +x in the yaw check above.
  o.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  expectNear(o.transform().position(), {0, 0, -5});
}

TEST(Transforms, FindingObjectsAndComponents) {
  enginetest::TempContent content;
  auto e = content.engine();
  auto& root = e->createObject("Root");
  auto& hidden = e->createObject("Hidden", &root.transform());
  auto* cam = hidden.addComponent<engine::Behaviour>();
  hidden.setActive(false);
  // Lookup by name passes over inactive objects, while lookup by path still reaches them.
  EXPECT_EQ(e->find("Hidden"), nullptr);
  EXPECT_EQ(e->findByPath("Root/Hidden"), &hidden);
  // The search among children skips inactive objects unless true is passed. The search among
  // parents starts at the object itself and finds the component there although the object is
  // inactive.
  EXPECT_EQ(root.getComponentInChildren<engine::Behaviour>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<engine::Behaviour>(true), cam);
  EXPECT_EQ(hidden.getComponentInParent<engine::Behaviour>(), cam);
  root.setTag("Player");
  EXPECT_EQ(e->findWithTag("Player"), &root);
}
