#include "shooter/Hooks.h"

#include "shooter/Operations.h"
#include "shooter/PlayerWeapons.h"

namespace shooter {

using engine::ArgKind;
using engine::GameObject;

Hooks::Hooks(engine::Engine&) { reset(); }

Hooks& Hooks::of(engine::Engine& engine) { return engine.service<Hooks>(); }

void Hooks::reset() {
  *this = Hooks(Hooks::Blank{});
  vehicleHit = [](GameObject& vehicle, int damage) { callOperation(vehicle, "Damage", ArgKind::Int, damage); };
  rangeTargetHit = [](GameObject& object) {
    for (engine::Transform* t = &object.transform(); t; t = t->parent())
      if (callOperation(t->gameObject(), "Damage", ArgKind::None)) return true;
    return false;
  };
  ricochet = [](GameObject& surface) { callOperation(surface, "Ricochet", ArgKind::None); };
  pickUpRequested = [](GameObject& item) { callOperation(item, "PickUpItem", ArgKind::None); };
  droppedWeaponExpires = [](GameObject& weapon, float wait) {
    if (!callOperation(weapon, "DestroyWeapon", ArgKind::Float, wait)) weapon.engine().destroy(weapon, wait);
  };
  usableItemInfo = [](GameObject& item, PlayerWeapons* inventory) {
    UseItemInfo info;
    if (auto* sprite = findField<std::shared_ptr<const engine::Sprite>>(item, "weaponPickupImage")) info.sprite = *sprite;
    if (const int* number = findField<int>(item, "weaponNumber"); number && inventory)
      info.owned = inventory->carriesWeaponNumber(*number);
    return info;
  };
  readWind = [](GameObject& weapon) -> std::optional<Wind> {
    engine::Component* holder = findFieldOwner<engine::Vec3>(weapon, "windDirection");
    const engine::Vec3* direction = holder ? fieldOf<engine::Vec3>(*holder, "windDirection") : nullptr;
    const float* force = holder ? fieldOf<float>(*holder, "force") : nullptr;
    if (!direction || !force) return std::nullopt;
    return Wind{*direction, *force};
  };
  writeWind = [](GameObject& weapon, engine::Vec3 direction) {
    engine::Vec3* field = findField<engine::Vec3>(weapon, "windDirection");
    if (field) *field = direction;
    return field != nullptr;
  };
}

}  // namespace shooter
