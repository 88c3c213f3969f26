/*
 * Chooses which clip an NPC's model plays each frame, from whether the NPC is dead, what its brain
 * is doing and how fast its agent moves. The renderer sits on the same object, while damage, brain
 * and agent are searched for through the parents. NPCDamage calls in at death to learn whether the
 * model lies down by itself or must be toppled.
 */
#include "shooter/NPCModelMotion.h"

#include "engine/GameObject.h"
#include "engine/model/Model.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/world/NavMeshAgent.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"

namespace shooter {

void NPCModelMotion::reflect(engine::TypeBuilder<NPCModelMotion>& t) {
  t.field("runAbove", &NPCModelMotion::runAbove).field("walkAbove", &NPCModelMotion::walkAbove);
}

void NPCModelMotion::update() {
  auto* model = getComponent<engine::ModelRenderer>();
  if (!model) return;
  const auto* damage = gameObject().getComponentInParent<NPCDamage>();
  const auto* brain = gameObject().getComponentInParent<NPCBrain>();
  const auto* agent = gameObject().getComponentInParent<engine::NavMeshAgent>();
  const float speed = agent && agent->enabled() ? glm::length(agent->velocity()) : 0.0f;
  // The first match wins, so death overrides an attack still in progress, and Run is tested before
  // Walk.
  const char* clip = damage && damage->dead                        ? "Death"
                     : brain && brain->state == NPCState::Attack ? "Action"
                     : speed > runAbove                          ? "Run"
                     : speed > walkAbove                         ? "Walk"
                                                                 : "Idle";
  model->loop = std::string_view(clip) != "Death";
  if (model->clip != clip) model->clip = clip;
}

bool NPCModelMotion::playsOwnFall() const {
  const auto* model = getComponent<engine::ModelRenderer>();
  return model && model->model && model->model->findClip("Death") >= 0;
}

TORVANE_DEFINE_TYPE(NPCModelMotion)

}  // namespace shooter
