/*
 * Event handlers only record state here, and the per-frame update turns it into what is seen. A
 * pickup hint follows a flag set and cleared by the use-button hooks, an aim hint follows a
 * deadline set by a shot, and an interaction hint needs no event because it asks the mission
 * controller for the current interaction whenever it builds its words.
 */
#include "mission/KeyHint.h"

#include "engine/Engine.h"
#include "engine/KeyMap.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelection.h"
#include "mission/GamePlay.h"
#include "shooter/Hooks.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

namespace {

// What holding the interact button does for the interaction on offer.
const char* interactionVerb() {
  // Without a mission controller the hint falls back to the neutral verb, as it does when no
  // interaction is on offer.
  if (!GamePlay::instance) return "use";
  switch (GamePlay::instance->currentInteraction()) {
    case TriggerEvent::InteractionType::BombPlant: return "plant";
    case TriggerEvent::InteractionType::BombDiffuse: return "defuse";
    case TriggerEvent::InteractionType::BlowFire: return "set it alight";
    case TriggerEvent::InteractionType::None: break;
  }
  return "use";
}

}  // namespace

engine::Text* KeyHint::text() const { return label ? label.get() : getComponent<engine::Text>(); }

// Over the bright ground and the weapon in hand a bare line of text is hard to read: a hint with
// a plate shows and hides the plate it sits on.
void KeyHint::show(bool on) {
  // Without a plate the text's own object is switched, unless that is the object carrying this
  // component: switching it off would also stop the updates that bring the hint back.
  if (plate) plate->setActive(on);
  else if (engine::Text* t = text(); t && &t->gameObject() != &gameObject()) t->gameObject().setActive(on);
}

std::string KeyHint::words() const {
  const std::string key = engine::KeyMap::of(const_cast<engine::Engine&>(engine())).keyFor(button);
  // With no key to name, the label goes blank instead of reading as a sentence with a gap in it.
  if (key.empty()) return "";
  switch (kind) {
    case KeyHintKind::Interaction: return "Hold " + key + " to " + interactionVerb();
    case KeyHintKind::Pickup: return "Press " + key + (offerOwned_ ? " to take its ammunition" : " to pick up");
    case KeyHintKind::Aim: return key + " aims: hip fire is loose";
  }
  return "";
}

void KeyHint::onEnable() {
  shooter::Hooks& hooks = shooter::Hooks::of(engine());
  if (kind == KeyHintKind::Pickup) {
    hooks.useButtonShown.connect(*this, [this](engine::GameObject&, const shooter::UseItemInfo& info) {
      offering_ = true;
      offerOwned_ = info.owned;
    });
    hooks.useButtonHidden.connect(*this, [this] { offering_ = false; });
  }
  if (kind == KeyHintKind::Aim) {
    hooks.fireActionEnded.connect(*this, [this](shooter::WeaponBehaviour& weapon, int) {
      const bool levelWanted = onlyLevel == 0 || (LevelSelection::hasInstance() && LevelSelection::instance().CurrentLevel == onlyLevel);
      // A shot that fails one of these tests leaves the hint unspent, so a later hip shot can
      // still raise it.
      if (aimShown_ || weapon.aiming || weapon.isMelee() || !levelWanted) return;
      aimShown_ = true;
      // A shot at 12 s with the default 5 s keeps the hint up until 17 s.
      aimUntil_ = engine().time() + showSeconds;
    });
  }
}

void KeyHint::update() {
  bool shown = true;
  if (kind == KeyHintKind::Pickup) shown = offering_;
  if (kind == KeyHintKind::Aim) shown = engine().time() < aimUntil_;
  show(shown);
  engine::Text* t = text();
  if (!shown || !t) return;
  const std::string now = words();
  // The text is set only when the words differ, so an unchanged hint costs a comparison per frame.
  if (t->text != now) t->setText(now);
}

void KeyHint::reflect(engine::TypeBuilder<KeyHint>& t) {
  t.field("kind", &KeyHint::kind)
      .field("button", &KeyHint::button)
      .field("label", &KeyHint::label)
      .field("plate", &KeyHint::plate)
      .field("showSeconds", &KeyHint::showSeconds)
      .field("onlyLevel", &KeyHint::onlyLevel);
  t.state("offering", &KeyHint::offering_).state("aimShown", &KeyHint::aimShown_);
}

TORVANE_DEFINE_TYPE(KeyHint)

}  // namespace torvane
