#pragma once
// Value types of the physics and navigation layer. Y is up, lengths in metres, time in seconds.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Handles. Zero is "none"; ids are never reused within one world, so sorting by id is creation order.
enum class ColliderId : std::uint32_t { None = 0 };
enum class BodyId : std::uint32_t { None = 0 };
enum class ControllerId : std::uint32_t { None = 0 };

inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Indexed triangles, three indices per triangle, wound counter-clockwise seen from the outside
// (normal = cross(b - a, c - a)). Floors must face up to count as walkable.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  void append(const TriangleMesh& other);
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

// Sizes are world sizes: the engine folds its objects' scale in before handing a shape over.
struct Shape {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f};                    // Box
  float radius = 0.5f;                       // Sphere, Capsule
  float height = 2.0f;                       // Capsule: end to end along its local Y, caps included
  std::shared_ptr<const TriangleMesh> mesh;  // Mesh: static colliders only

  static Shape box(Vec3 halfExtents);
  static Shape sphere(float radius);
  static Shape capsule(float radius, float height);
  static Shape triangleMesh(std::shared_ptr<const TriangleMesh> mesh);
};

struct ColliderDesc {
  Shape shape;
  Vec3 center{0.0f};                         // the shape's offset in its owner's frame
  Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};  // the shape's rotation in its owner's frame
  bool isTrigger = false;
  bool enabled = true;
  bool walkable = false;  // static solid colliders: its surfaces are floor for the navigation mesh
  std::uint64_t userData = 0;
};

struct BodyDesc {
  Pose pose;
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  float linearDrag = 0.0f;   // per second: each step scales velocity by 1 / (1 + drag * dt)
  float angularDrag = 0.05f;
  bool freezeRotation = false;
};

struct ControllerSettings {
  float radius = 0.5f;
  float height = 2.0f;       // capsule end to end, caps included
  Vec3 center{0.0f};         // capsule centre relative to the controller's position
  float stepHeight = 0.3f;   // ledges up to this height are climbed while walking
  float slopeLimit = 45.0f;  // degrees; steeper surfaces block like walls
  float skinWidth = 0.01f;   // the capsule keeps this gap to what it touches
};

enum class ForceMode : std::uint8_t {
  Force,           // newtons, spread over the next step
  Acceleration,    // m/s², spread over the next step, mass ignored
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, mass ignored
};

// What a controller's move touched, as bits.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
constexpr bool hasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (std::uint8_t(flags) & std::uint8_t(flag)) != 0;
}

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

// Why an exit happened: the pair separated in a step, or between steps one side was disabled,
// removed, switched between trigger and solid, or told to ignore the other.
enum class ExitCause : std::uint8_t { None, Separated, Disabled, Removed, Changed, Ignored };

struct TriggerEvent {
  ContactPhase phase = ContactPhase::Enter;
  ColliderId trigger = ColliderId::None;  // the trigger; the lower id when both are triggers
  ColliderId other = ColliderId::None;
  std::uint64_t triggerUserData = 0;
  std::uint64_t otherUserData = 0;
  ExitCause cause = ExitCause::None;  // exits only
};

struct CollisionEvent {  // two solid colliders started touching; one of them is on a dynamic body
  ColliderId a = ColliderId::None;  // a < b
  ColliderId b = ColliderId::None;
  std::uint64_t aUserData = 0;
  std::uint64_t bUserData = 0;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};             // unit, pointing from b towards a
  Vec3 relativeVelocity{0.0f};   // velocity of a's point relative to b's, as they met
  float relativeSpeed = 0.0f;
};

struct RayHit {
  ColliderId collider = ColliderId::None;
  std::uint64_t userData = 0;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

struct QueryOptions {
  bool hitTriggers = false;
};

}  // namespace engine::physics
