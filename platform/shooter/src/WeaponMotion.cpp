#include "shooter/WeaponMotion.h"

#include "engine/GameObject.h"
#include "shooter/WeaponBehaviour.h"

namespace shooter {

void WeaponMotion::reflect(engine::TypeBuilder<WeaponMotion>&) {}

// `seconds` > 0 stretches the clip to last that long.
void WeaponMotion::play(const char* clip, float seconds) {
  auto* model = getComponent<engine::ModelRenderer>();
  if (!model || !model->model) return;
  const int index = model->model->findClip(clip);
  if (index < 0) return;
  const float duration = model->model->clips[static_cast<size_t>(index)].duration;
  model->speed = seconds > 0 && duration > 0 ? duration / seconds : 1.0f;
  model->Play(clip);
}

void WeaponMotion::onEnable() {
  const auto* weapon = gameObject().getComponentInParent<WeaponBehaviour>();
  shotsSeen_ = weapon ? weapon->shotsFired : 0;
  reloadingSeen_ = weapon && weapon->reloading;
  if (auto* model = getComponent<engine::ModelRenderer>()) model->clip = "Idle";
  play("Draw", weapon ? weapon->drawSeconds : 0);
}

void WeaponMotion::update() {
  const auto* weapon = gameObject().getComponentInParent<WeaponBehaviour>();
  auto* model = getComponent<engine::ModelRenderer>();
  if (!weapon || !model) return;
  if (model->playing() == model->clip) model->speed = 1;  // a stretched one-shot has ended
  if (weapon->reloading && !reloadingSeen_) play("Reload", weapon->reloadSeconds);
  else if (weapon->shotsFired != shotsSeen_) play("Fire");
  shotsSeen_ = weapon->shotsFired;
  reloadingSeen_ = weapon->reloading;
}

TORVANE_DEFINE_TYPE(WeaponMotion)

}  // namespace shooter
