/*
 * Hides the listed weapon objects, then shows the one at the index stored in the progress data. It
 * does not remember what was shown before, so a repeated call gives the same result.
 */
#include "props/WeaponInHand.h"

#include "core/SingltonClass.h"
#include "engine/Engine.h"

namespace torvane {

void WeaponInHand::onEnable() { showSelected(); }

void WeaponInHand::showSelected() {
  if (!SingltonClass::Instance()) return;
  for (const auto& weapon : weapons) weapon->setActive(false);
  const int selected = SingltonClass::Instance()->data->selectedCar;
  // With 3 weapons the valid selections are 0 to 2. By the time this throws, the listed weapons
  // are already switched off.
  if (selected < 0 || selected >= static_cast<int>(weapons.size()))
    throw engine::NullReference("WeaponInHand on '" + gameObject().name() + "': no weapon for loadout item " +
                                std::to_string(selected));
  weapons[static_cast<std::size_t>(selected)]->setActive(true);
}

void WeaponInHand::reflect(engine::TypeBuilder<WeaponInHand>& t) { t.field("weapons", &WeaponInHand::weapons); }

TORVANE_DEFINE_TYPE(WeaponInHand)

}  // namespace torvane
