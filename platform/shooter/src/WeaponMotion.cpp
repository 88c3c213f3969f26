#include "shooter/WeaponMotion.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/scene/Camera.h"
#include "shooter/WeaponBehaviour.h"

namespace shooter {

namespace {
// A scoped weapon aims through the scope overlay and stays at the hip, out of the scope's view.
bool raised(const WeaponBehaviour& weapon) { return weapon.aiming && !weapon.scoped; }
}  // namespace

void WeaponMotion::reflect(engine::TypeBuilder<WeaponMotion>& t) {
  t.field("aimSeconds", &WeaponMotion::aimSeconds);
  t.field("aimHeight", &WeaponMotion::aimHeight);
  t.state("aimBlend", &WeaponMotion::aimBlend);
}

void WeaponMotion::awake() {
  hipPosition_ = transform().localPosition();
  hipRotation_ = transform().localRotation();
}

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
  aimBlend = weapon && raised(*weapon) ? 1.0f : 0.0f;  // a weapon taken out is not half way up
  followAim(weapon && raised(*weapon));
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
  followAim(raised(*weapon));
}

// Moves the blend toward the weapon's aiming and places the model between its hip pose and the
// sight line. The sight pose is worked out in the camera's frame each time, so it holds wherever
// the weapon holder sits below the camera.
void WeaponMotion::followAim(bool aiming) {
  const float step = aimSeconds > 0 ? static_cast<float>(engine().deltaTime()) / aimSeconds : 1.0f;
  aimBlend = std::clamp(aimBlend + (aiming ? step : -step), 0.0f, 1.0f);
  const auto* camera = gameObject().getComponentInParent<engine::Camera>();
  const engine::Transform* parent = transform().parent();
  if (!camera || !parent) return;
  const engine::Transform& eye = camera->transform();
  const engine::Vec3 hipInEye = eye.inverseTransformPoint(parent->transformPoint(hipPosition_));
  const engine::Vec3 sightPosition =
      parent->inverseTransformPoint(eye.transformPoint({0, -aimHeight, hipInEye.z}));
  const engine::Quat sightRotation = glm::inverse(parent->rotation()) * eye.rotation();
  const float t = aimBlend * aimBlend * (3 - 2 * aimBlend);  // eased at both ends
  transform().setLocalPosition(glm::mix(hipPosition_, sightPosition, t));
  transform().setLocalRotation(glm::slerp(hipRotation_, sightRotation, t));
}

TORVANE_DEFINE_TYPE(WeaponMotion)

}  // namespace shooter
