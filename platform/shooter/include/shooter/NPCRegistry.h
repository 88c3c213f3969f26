#pragma once
// The NPCs that fight on one side, and the player they fight (one per engine). Brains join when
// enabled and leave when disabled or dead; the game takes one out when the thing it steers is
// destroyed (a vehicle's brain), after which the others no longer treat it as one of them: their
// shots no longer hold back for it and its alarms no longer reach them.
#include <map>
#include <vector>

#include "engine/Component.h"

namespace shooter {

class FPSPlayer;
class NPCBrain;

class NPCRegistry {
 public:
  explicit NPCRegistry(engine::Engine& engine) : engine_(engine) {}
  static NPCRegistry& of(engine::Engine& engine);
  static NPCRegistry* find(const engine::Engine& engine);

  void add(NPCBrain& brain);
  void remove(NPCBrain& brain);
  bool contains(const NPCBrain& brain) const;
  // In the order they joined.
  std::vector<NPCBrain*> all() const;
  std::size_t size() const { return brains_.size(); }

  void setPlayer(FPSPlayer* player);
  // The player the NPCs fight, while it exists.
  FPSPlayer* player() const;
  // Held off, the NPCs leave the player alone as if there were none: they neither look for it, nor
  // chase it, nor shoot (the game holds them while its mission waits to begin).
  void holdOff(bool held) { heldOff_ = held; }
  bool heldOff() const { return heldOff_; }

 private:
  engine::Engine& engine_;
  std::uint64_t nextOrder_ = 1;
  std::map<std::uint64_t, engine::Ref<NPCBrain>> brains_;  // by joining order
  std::map<const NPCBrain*, std::uint64_t> orderOf_;
  engine::Ref<FPSPlayer> player_;
  bool heldOff_ = false;
};

}  // namespace shooter
