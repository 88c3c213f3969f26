/*
 * Numbers the NPC brains that join and holds the current player, as a service reached through the
 * engine. One table maps a brain's address to its number and the other maps that number to a
 * reference, so both must change together.
 */
#include "shooter/NPCRegistry.h"

#include "engine/Engine.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCBrain.h"

namespace shooter {

NPCRegistry& NPCRegistry::of(engine::Engine& engine) { return engine.service<NPCRegistry>(); }
NPCRegistry* NPCRegistry::find(const engine::Engine& engine) { return engine.findService<NPCRegistry>(); }

void NPCRegistry::add(NPCBrain& brain) {
  if (auto it = orderOf_.find(&brain); it != orderOf_.end()) {
    // Joining twice keeps the first number.
    if (brains_[it->second]) return;
    brains_.erase(it->second);  // a brain that went without leaving, at the same address
    orderOf_.erase(it);
  }
  const std::uint64_t order = nextOrder_++;
  orderOf_[&brain] = order;
  brains_[order] = engine::Ref<NPCBrain>(&brain);
}

void NPCRegistry::remove(NPCBrain& brain) {
  auto it = orderOf_.find(&brain);
  if (it == orderOf_.end()) return;
  brains_.erase(it->second);
  orderOf_.erase(it);
}

bool NPCRegistry::contains(const NPCBrain& brain) const { return orderOf_.contains(&brain); }

std::vector<NPCBrain*> NPCRegistry::all() const {
  std::vector<NPCBrain*> out;
  out.reserve(brains_.size());
  // A brain destroyed without leaving reads as null here and is skipped.
  for (const auto& [order, ref] : brains_)
    if (NPCBrain* b = ref.get()) out.push_back(b);
  return out;
}

void NPCRegistry::setPlayer(FPSPlayer* player) { player_.reset(player); }

FPSPlayer* NPCRegistry::player() const { return player_.get(); }

}  // namespace shooter
