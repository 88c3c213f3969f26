/*
 * Enters the collider, body, character, agent and terrain types in a type registry, Collider ahead
 * of the particular shapes; a new world type gets its line in registerWorldTypes().
 */
#include "engine/EngineTypes.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CapsuleCollider.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Collider.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/Rigidbody.h"
#include "engine/world/SphereCollider.h"
#include "engine/world/Terrain.h"

namespace engine {

void registerWorldTypes(TypeRegistry& r) {
  r.add<Collider>();
  r.add<BoxCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<SphereCollider>();
  r.add<Rigidbody>();
  r.add<CharacterController>();
  r.add<NavMeshAgent>();
  r.add<Terrain>();
}

}  // namespace engine
