/*
 * On each update switches the object's animator and spinner, where present, on at normal speed or
 * faster and off below it, replacing whatever state they had.
 */
#include "props/MoveOnTimeScale.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/scene/AutoRotate.h"

namespace torvane {

void MoveOnTimeScale::update() {
  const bool running = engine().timeScale() >= 1;
  if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(running);
  if (auto* spinner = getComponent<engine::AutoRotate>()) spinner->setEnabled(running);
}

void MoveOnTimeScale::reflect(engine::TypeBuilder<MoveOnTimeScale>&) {}

TORVANE_DEFINE_TYPE(MoveOnTimeScale)

}  // namespace torvane
