#pragma once
// The navigation mesh of the running scene and the crowd of agents walking it (a per-engine
// service). The mesh is built from the static colliders marked walkable (floor) and every other
// static solid (obstacles): when a scene with agents has loaded, otherwise when it is first asked
// for (a menu's ground is never walked and costs nothing). Each frame, before the per-frame callbacks,
// the agents take one step and their objects are moved.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/Engine.h"
#include "engine/physics/NavCrowd.h"
#include "engine/physics/NavMeshBuilder.h"

namespace engine {

class NavMeshAgent;

class NavigationSystem {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem();
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  static NavigationSystem& of(Engine& engine);
  static NavigationSystem* find(const Engine& engine);

  // Agent size, climb and slope of the mesh; used from the next build on.
  physics::NavBuildSettings& buildSettings() { return settings_; }
  // Builds the mesh from the static geometry as it stands and puts every agent back on it.
  // A level without walkable colliders has no mesh; its agents stand.
  void rebuild();
  // The mesh of the running scene, built now if the scene has not needed it yet.
  const physics::NavMesh* mesh();
  physics::NavCrowd* crowd() { return crowd_.get(); }

  // Steps the agents by the frame time and moves their objects.
  void frame();

  // ---- used by NavMeshAgent ---------------------------------------------------------------
  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);
  // Hands the agent's fields to the crowd; builds the mesh first if none was built yet.
  bool prepare(NavMeshAgent& agent);

 private:
  void sceneLoaded();
  void joinCrowd(NavMeshAgent& agent);
  void applySettings(NavMeshAgent& agent);
  void followObject(NavMeshAgent& agent);
  void moveObject(NavMeshAgent& agent, float dt);

  Engine& engine_;
  physics::NavBuildSettings settings_;
  std::unique_ptr<physics::NavMesh> mesh_;
  std::unique_ptr<physics::NavCrowd> crowd_;  // refers to mesh_
  bool built_ = false;
  std::uint64_t nextSerial_ = 1;
  std::map<std::uint64_t, NavMeshAgent*> agents_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the scene-loaded listener
};

}  // namespace engine
