#pragma once
// A hint that names the key for an action where the game expects it, in the words of the device in
// use: the key map's key on the keyboard and mouse ("Hold E to plant"), the gamepad's button while
// the gamepad is in use ("Hold Y to plant"). The key is read every frame, so a rebinding or a
// change of device shows at once.
//
// `Interaction`: on the interact button's label, what holding it does now (plant, defuse).
// `Pickup`: shows `label` while the player is offered a usable item (a weapon to pick up, its
// ammunition when carried) and hides it when the offer goes.
// `Aim`: shows `label` for `showSeconds` after the first shot fired from the hip in a level, once.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace torvane {

enum class KeyHintKind : std::int32_t { Interaction = 0, Pickup = 1, Aim = 2 };

class KeyHint : public engine::Behaviour {
  TORVANE_COMPONENT(KeyHint, engine::Behaviour)
 public:
  KeyHintKind kind = KeyHintKind::Interaction;
  std::string button = "Use";           // the key map's named button the hint names
  engine::Ref<engine::Text> label;      // none: the Text on this object
  engine::Ref<engine::GameObject> plate;  // optional: the dark strip the label is read on, shown with it
  float showSeconds = 5;                // how long the aim hint stays
  int onlyLevel = 0;                    // the aim hint: only on this campaign level (0: every level)

  // The hint's words for the key as it stands ("Hold E to defuse").
  std::string words() const;

  void onEnable() override;
  void update() override;
  static void reflect(engine::TypeBuilder<KeyHint>& t);

 private:
  engine::Text* text() const;
  void show(bool on);

  bool offering_ = false;      // a pickup is on offer
  bool offerOwned_ = false;    // of a weapon the player carries
  bool aimShown_ = false;      // the aim hint came up this level
  double aimUntil_ = -1;
};

}  // namespace torvane

TORVANE_ENUM(torvane::KeyHintKind, {torvane::KeyHintKind::Interaction, "Interaction"},
             {torvane::KeyHintKind::Pickup, "Pickup"}, {torvane::KeyHintKind::Aim, "Aim"})
