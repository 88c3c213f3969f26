/*
 * Bends a two-bone limb so that its end reaches a goal, by rewriting three rotations of a pose.
 * findLimb turns node names into a chain and accepts it only when each node is the direct parent
 * of the next. reachLimb solves in the space of the transforms it is given, then converts the
 * results to parent-relative rotations. Those transforms must match the incoming pose and are not
 * refreshed here, so they have to be computed again before the new pose shows in them.
 */
#include "engine/model/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "engine/model/Model.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;

Vec3 positionOf(const Mat4& m) { return Vec3(m[3]); }

// The rotation of a transform, whatever its scale.
Quat rotationOf(const Mat4& m) {
  // quat_cast needs unit columns, so scale is divided out first; a column of almost no length is
  // left alone to avoid dividing by zero.
  glm::mat3 r(m);
  for (int i = 0; i < 3; ++i) {
    const float length = glm::length(r[i]);
    if (length > kTiny) r[i] /= length;
  }
  return glm::normalize(glm::quat_cast(r));
}

// The shortest rotation that turns direction `from` onto `to`.
Quat turnBetween(Vec3 from, Vec3 to) {
  const float a = glm::length(from), b = glm::length(to);
  if (a < kTiny || b < kTiny) return Quat(1, 0, 0, 0);
  return glm::rotation(from / a, to / b);
}

}  // namespace

LimbChain findLimb(const Model& model, const char* upper, const char* lower, const char* end) {
  LimbChain chain{model.findNode(upper), model.findNode(lower), model.findNode(end)};
  if (!chain.valid()) return {};
  const auto& nodes = model.nodes;
  // A node in between would carry its own rotation, and the parent-relative results written by
  // reachLimb would then be wrong.
  if (nodes[static_cast<size_t>(chain.lower)].parent != chain.upper || nodes[static_cast<size_t>(chain.end)].parent != chain.lower)
    return {};
  return chain;
}

// The elbow is opened or closed about the axis of the plane the limb is bent in until the shoulder
// to hand distance is the target's; then the whole limb turns at the shoulder to point at it.
void reachLimb(const Model& model, const LimbChain& chain, const LimbGoal& goal, const std::vector<Mat4>& transforms,
               Pose& pose) {
  if (!chain.valid() || (goal.positionWeight <= 0 && goal.rotationWeight <= 0)) return;
  const auto at = [&](int node) -> const Mat4& { return transforms[static_cast<size_t>(node)]; };
  const Vec3 a = positionOf(at(chain.upper)), b = positionOf(at(chain.lower)), c = positionOf(at(chain.end));
  // The goal is blended from where the end is now, so a position weight of 0 keeps it in place
  // while the rotation weight can still act.
  const Vec3 target = glm::mix(c, goal.position, std::clamp(goal.positionWeight, 0.0f, 1.0f));
  const float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
  if (upperLength < kTiny || lowerLength < kTiny) return;

  // Bones of 3 and 2 can span 1 to 5, so a target 7 away is treated as just under 5 and the limb
  // points at it almost straight.
  const float reach = std::clamp(glm::length(target - a), std::fabs(upperLength - lowerLength) + kTiny,
                                 upperLength + lowerLength - kTiny);
  const Vec3 toUpper = a - b, toEnd = c - b;
  Vec3 axis = glm::cross(toEnd, toUpper);
  // A straight limb lies in no single plane, so some perpendicular axis is chosen; the second
  // attempt serves a limb that runs along Z itself.
  if (glm::length(axis) < kTiny) axis = glm::cross(toEnd, Vec3(0, 0, 1));
  if (glm::length(axis) < kTiny) axis = glm::cross(toEnd, Vec3(1, 0, 0));
  axis = glm::normalize(axis);
  const float bent = std::acos(std::clamp(glm::dot(glm::normalize(toUpper), glm::normalize(toEnd)), -1.0f, 1.0f));
  // Law of cosines for the inner elbow angle: lengths 3 and 4 with a reach of 5 give a cosine of
  // 0, so 90 degrees.
  const float wanted = std::acos(std::clamp((upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
                                                (2 * upperLength * lowerLength), -1.0f, 1.0f));
  // A positive turn about this axis carries the lower bone towards the upper one, so going from
  // 120 degrees to 90 turns it by +30 and closes the elbow.
  const Quat elbow = glm::angleAxis(bent - wanted, axis);
  const Vec3 reached = b + elbow * toEnd;
  const Quat shoulder = turnBetween(reached - a, target - a);

  const Quat parentRotation = [&] {
    const int parent = model.nodes[static_cast<size_t>(chain.upper)].parent;
    return parent >= 0 ? rotationOf(at(parent)) : Quat(1, 0, 0, 0);
  }();
  const Quat upperRotation = shoulder * rotationOf(at(chain.upper));
  const Quat lowerRotation = shoulder * elbow * rotationOf(at(chain.lower));
  const Quat endRotation = glm::slerp(shoulder * elbow * rotationOf(at(chain.end)), goal.rotation,
                                      std::clamp(goal.rotationWeight, 0.0f, 1.0f));
  // Each rotation is taken relative to its parent's new rotation, not the old one, or the parent's
  // turn would be applied twice.
  pose[static_cast<size_t>(chain.upper)].rotation = glm::normalize(glm::inverse(parentRotation) * upperRotation);
  pose[static_cast<size_t>(chain.lower)].rotation = glm::normalize(glm::inverse(upperRotation) * lowerRotation);
  pose[static_cast<size_t>(chain.end)].rotation = glm::normalize(glm::inverse(lowerRotation) * endRotation);
}

}  // namespace engine
