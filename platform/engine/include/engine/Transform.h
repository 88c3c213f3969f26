#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(Vec3 p) { assign(localPosition_, p); }
  void setLocalRotation(Quat q) { assign(localRotation_, glm::normalize(q)); }
  void setLocalScale(Vec3 s) { assign(localScale_, s, &scaleStamp_); }
  void setLocalEulerAngles(Vec3 degrees) { assign(localRotation_, quatFromEuler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  void setPositionAndRotation(Vec3 world, Quat rotation);

  Vec3 forward() const { return rotation() * axes::forward; }
  Vec3 up() const { return rotation() * axes::up; }
  Vec3 right() const { return rotation() * axes::right; }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

  void translate(Vec3 delta, bool inWorldSpace = false);
  void rotate(Vec3 eulerDegrees, bool inWorldSpace = false);
  // Turns the object so that its forward points at `target`, keeping `worldUp` as up as it can.
  void lookAt(Vec3 target, Vec3 worldUp = axes::up);
  // Rotates about `axis` through `point` by `degrees`, moving the position along the circle.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // Finds a descendant by a slash-separated path of names ("Panel/Text"), inactive ones included.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);

  // When this transform last changed: a number that grows with every change of any transform, so
  // the latest stamp along a chain of parents tells whether anything in it changed since a moment
  // noted by its stamp then. `changeStamp`: position, rotation, scale or parent; `scaleStamp`:
  // scale or parent. Setting a value it already has is no change.
  std::uint64_t changeStamp() const { return changeStamp_; }
  std::uint64_t scaleStamp() const { return scaleStamp_; }

 private:
  static std::uint64_t nextStamp();
  template <class T>
  void assign(T& field, const T& value, std::uint64_t* alsoStamp = nullptr) {
    if (field == value) return;
    field = value;
    changeStamp_ = nextStamp();
    if (alsoStamp) *alsoStamp = changeStamp_;
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t changeStamp_ = 0;
  std::uint64_t scaleStamp_ = 0;
};

}  // namespace engine
