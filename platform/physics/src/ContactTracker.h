#pragma once
// Turns each step's overlaps and touches into enter, stay and exit events.
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Types.h"

namespace engine::physics::detail {

struct PairKey {
  std::uint32_t lo = 0, hi = 0;
  static PairKey of(ColliderId a, ColliderId b);
  auto operator<=>(const PairKey&) const = default;
  bool involves(ColliderId id) const { return lo == std::uint32_t(id) || hi == std::uint32_t(id); }
};

struct TriggerOverlap {
  ColliderId trigger = ColliderId::None;
  ColliderId other = ColliderId::None;
  std::uint64_t triggerUserData = 0;
  std::uint64_t otherUserData = 0;
  PairKey key() const { return PairKey::of(trigger, other); }
};

class ContactTracker {
 public:
  // Starts a step's events with the exits queued since the last step.
  void beginStep();
  // This step's overlaps and touches, in any order and possibly repeated.
  void finishTriggers(std::vector<TriggerOverlap> overlaps);
  void finishCollisions(std::vector<CollisionEvent> touches);

  // Between steps: a collider went away or changed, or a pair was told to ignore each other. Its
  // trigger pairs exit at once (reported with the next step), its touches end silently.
  void drop(ColliderId id, ExitCause cause);
  void dropPair(ColliderId a, ColliderId b, ExitCause cause);

  std::span<const TriggerEvent> triggerEvents() const { return triggerEvents_; }
  std::span<const CollisionEvent> collisionEvents() const { return collisionEvents_; }
  bool overlapping(ColliderId a, ColliderId b) const;

 private:
  template <class Pred>
  void dropWhere(Pred pred, ExitCause cause);

  std::vector<TriggerOverlap> overlaps_;  // sorted by key
  std::vector<PairKey> touching_;         // sorted
  std::vector<TriggerEvent> pendingExits_;
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<CollisionEvent> collisionEvents_;
};

}  // namespace engine::physics::detail
