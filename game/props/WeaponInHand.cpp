#include "props/WeaponInHand.h"

#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "engine/scene/ModelRenderer.h"

namespace torvane {

void WeaponInHand::onEnable() { showSelected(); }

void WeaponInHand::showSelected() {
  if (!SingltonClass::Instance()) return;
  for (const auto& weapon : weapons) weapon->setActive(false);
  const int selected = SingltonClass::Instance()->data->selectedCar;
  if (selected < 0 || selected >= static_cast<int>(weapons.size()))
    throw engine::NullReference("WeaponInHand on '" + gameObject().name() + "': no weapon for loadout item " +
                                std::to_string(selected));
  weapons[static_cast<std::size_t>(selected)]->setActive(true);
}

void WeaponInHand::lateUpdate() {
  if (!holder || !holder->model || joint.empty()) return;
  const int node = holder->model->findNode(joint);
  if (node < 0) return;
  holder->evaluate();
  const engine::Mat4 world =
      holder->transform().localToWorldMatrix() * holder->nodeTransforms()[static_cast<std::size_t>(node)];
  const glm::mat3 axes(glm::normalize(engine::Vec3(world[0])), glm::normalize(engine::Vec3(world[1])),
                       glm::normalize(engine::Vec3(world[2])));
  transform().setPositionAndRotation(engine::Vec3(world[3]), glm::quat_cast(axes));
}

void WeaponInHand::reflect(engine::TypeBuilder<WeaponInHand>& t) {
  t.field("weapons", &WeaponInHand::weapons);
  t.field("holder", &WeaponInHand::holder);
  t.field("joint", &WeaponInHand::joint);
}

TORVANE_DEFINE_TYPE(WeaponInHand)

}  // namespace torvane
