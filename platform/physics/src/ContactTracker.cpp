/*
 * Compares each step's contacts with those kept from the step before and turns the differences
 * into events. A step calls beginStep first, since it replaces the event lists the two finish
 * methods append to. Drops between steps edit the kept lists directly and queue their exits for
 * the next beginStep. Both kept lists stay sorted and free of duplicates, which the merge and the
 * binary search rely on.
 */
#include "ContactTracker.h"

#include <algorithm>

namespace engine::physics::detail {

namespace {

TriggerEvent eventFor(const TriggerOverlap& o, ContactPhase phase, ExitCause cause = ExitCause::None) {
  return {phase, o.trigger, o.other, o.triggerUserData, o.otherUserData, cause};
}

template <class T, class Key>
void sortUnique(std::vector<T>& items, Key key) {
  // Stable, so of several entries with one key the first reported survives.
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
  items.erase(std::unique(items.begin(), items.end(),
                          [&](const T& a, const T& b) { return key(a) == key(b); }),
              items.end());
}

PairKey keyOf(const CollisionEvent& e) { return PairKey::of(e.a, e.b); }

}  // namespace

// Ordering the two ids makes (7, 3) and (3, 7) the same key.
PairKey PairKey::of(ColliderId a, ColliderId b) {
  auto x = std::uint32_t(a), y = std::uint32_t(b);
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

void ContactTracker::beginStep() {
  triggerEvents_ = std::move(pendingExits_);
  // A moved-from vector has unspecified contents, so it is cleared explicitly.
  pendingExits_.clear();
  collisionEvents_.clear();
}

void ContactTracker::finishTriggers(std::vector<TriggerOverlap> now) {
  sortUnique(now, [](const TriggerOverlap& o) { return o.key(); });
  // Walk both sorted lists together: only-before is an exit, only-now an enter, both a stay.
  std::size_t i = 0, j = 0;
  // Before {1-2, 1-3} and now {1-3, 2-4} give exit 1-2, stay 1-3, enter 2-4.
  while (i < overlaps_.size() || j < now.size()) {
    if (j == now.size() || (i < overlaps_.size() && overlaps_[i].key() < now[j].key())) {
      triggerEvents_.push_back(eventFor(overlaps_[i++], ContactPhase::Exit, ExitCause::Separated));
    } else if (i == overlaps_.size() || now[j].key() < overlaps_[i].key()) {
      triggerEvents_.push_back(eventFor(now[j++], ContactPhase::Enter));
    } else {
      triggerEvents_.push_back(eventFor(now[j], ContactPhase::Stay));
      ++i, ++j;
    }
  }
  overlaps_ = std::move(now);
}

void ContactTracker::finishCollisions(std::vector<CollisionEvent> now) {
  sortUnique(now, keyOf);
  std::vector<PairKey> keys;
  keys.reserve(now.size());
  for (const auto& touch : now) {
    keys.push_back(keyOf(touch));
    // Only pairs not touching after the previous step are reported; a lasting touch stays silent.
    if (!std::binary_search(touching_.begin(), touching_.end(), keys.back()))
      collisionEvents_.push_back(touch);
  }
  touching_ = std::move(keys);
}

template <class Pred>
void ContactTracker::dropWhere(Pred pred, ExitCause cause) {
  for (const auto& o : overlaps_)
    if (pred(o.key())) pendingExits_.push_back(eventFor(o, ContactPhase::Exit, cause));
  // Erasing keeps the remaining order, so the list needs no new sort.
  std::erase_if(overlaps_, [&](const TriggerOverlap& o) { return pred(o.key()); });
  std::erase_if(touching_, pred);
}

void ContactTracker::drop(ColliderId id, ExitCause cause) {
  dropWhere([id](const PairKey& k) { return k.involves(id); }, cause);
}

void ContactTracker::dropPair(ColliderId a, ColliderId b, ExitCause cause) {
  auto key = PairKey::of(a, b);
  dropWhere([key](const PairKey& k) { return k == key; }, cause);
}

bool ContactTracker::overlapping(ColliderId a, ColliderId b) const {
  auto key = PairKey::of(a, b);
  return std::any_of(overlaps_.begin(), overlaps_.end(), [&](const auto& o) { return o.key() == key; });
}

}  // namespace engine::physics::detail
