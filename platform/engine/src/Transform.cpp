/*
 * Keeps a tree of transforms that store local position, rotation and scale, and derives world
 * values by walking up the parents on each call. World setters convert back into the parent's
 * space before storing, so the local values are the single source of truth. Relinking updates both
 * the parent pointer and the parent's child list, and change stamps come from one counter shared
 * by all transforms.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/GameObject.h"

namespace engine {

Mat4 Transform::localToWorldMatrix() const {
  // Scale applies first, then rotation, then translation; the parent's matrix goes on the left so
  // it acts last.
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  return parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
}

// Rotations are combined without scale, and normalizing keeps rounding errors from building up
// along the chain.
Quat Transform::rotation() const { return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

std::uint64_t Transform::nextStamp() {
  // Stamps start at 1 and rise across threads. Relaxed order is enough because the counter guards
  // no other data.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::setPosition(Vec3 world) {
  // The 1 in the fourth component makes the parent's translation count, as it must for a point.
  assign(localPosition_, parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1)) : world);
}

void Transform::setRotation(Quat world) {
  assign(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world));
}

void Transform::setPositionAndRotation(Vec3 world, Quat rotation) {
  setPosition(world);
  setRotation(rotation);
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1)); }

void Transform::translate(Vec3 delta, bool inWorldSpace) {
  // A local delta is turned by the rotation but not scaled.
  setPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 eulerDegrees, bool inWorldSpace) {
  const Quat turn = quatFromEuler(eulerDegrees);
  // A world turn goes on the left of the world rotation, a local turn on the right of the local
  // one.
  if (inWorldSpace)
    setRotation(turn * rotation());
  else
    assign(localRotation_, glm::normalize(localRotation_ * turn));
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 dir = target - position();
  // A target this close gives no usable direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat turn = angleAxis(degrees, axis);
  // Turns the offset from the point: around the origin, (1,0,0) turned 180 degrees about y lands
  // on (-1,0,0).
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // World values must be taken before the relink, since they depend on the old parent.
  const Vec3 pos = position();
  const Quat rot = rotation();
  const Vec3 scale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  scaleStamp_ = changeStamp_ = nextStamp();
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
    // Divides by the parent's size and puts its sign back: world scale 2 under parent scale -4
    // gives -0.5. The floor avoids a division by zero.
    assign(localScale_, scale / glm::max(glm::abs(parentScale), Vec3(1e-9f)) * glm::sign(parentScale), &scaleStamp_);
  }
}

Transform* Transform::child(int index) const {
  return (index >= 0 && index < childCount()) ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    // Siblings may share a name: if the first match has no such descendant, the next one is tried.
    if (c->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the removal, so with 3 children an index of 9 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace engine
