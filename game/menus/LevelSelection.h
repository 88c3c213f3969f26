#pragma once
// The level selection controller: one button per campaign level, open up to the highest level the
// player has reached, and the gameplay scene started with the chosen level. The chosen level lives
// in the session, so that the gameplay and result scenes read and change it after the level
// selection scene is gone.
//
// The buttons are made on creation, one copy of `levelButton` per entry of the level table below
// `levelList` (when both are set), so that their count comes from the table and nowhere else; the
// copies are locked (not interactable, their lock overlay at child index 1 showing) until the
// first frame opens them.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace torvane {

class LevelSelection : public engine::Behaviour {
  TORVANE_COMPONENT(LevelSelection, engine::Behaviour)
 public:
  // What the latest level selection leaves for the rest of the run: the controller (gone with its
  // scene), the chosen level and the number of levels, which outlive it.
  struct CrossScene {
    engine::Ref<LevelSelection> controller;
    int CurrentLevel = 1;  // the chosen campaign level, 1-based
    int totalLevels = 0;   // campaign levels that have a button
  };

  // The latest level selection of the run; a null reference (logged, never a crash) before the first.
  static CrossScene& instance();
  static bool hasInstance();

  int totalLevels = 0;  // editor-set, or the level table's length when the buttons are made here
  int UnlockLevel = 0;
  std::vector<engine::Ref<engine::Button>> levels;  // index = level number − 1; child 1 is the lock
  std::vector<std::string> levelDescription;
  engine::Ref<engine::GameObject> activescene;
  engine::Ref<engine::GameObject> activeInnerImage;
  std::shared_ptr<const engine::Sprite> lockImage;
  engine::Ref<engine::GameObject> Loading;
  std::shared_ptr<const engine::AudioClip> buttonSound;
  engine::Ref<engine::Text> levelNumberText;
  engine::Ref<engine::GameObject> particle;
  bool allowInteraction = false;
  // Where the buttons come from: a level button template and the list they are put in.
  std::shared_ptr<const engine::Template> levelButton;
  engine::Ref<engine::Transform> levelList;

  void awake() override;
  void start() override;
  void SetLevelSelectionInstance();

  void PlayLevel(int LevelNo);
  void PlayGame();
  void back();
  void PlayUIButtonSound();
  static void reflect(engine::TypeBuilder<LevelSelection>& t);

 private:
  void makeLevelButtons();
  void openUnlockedLevels();
  engine::Routine loadscene();
  engine::Routine loadscene2();
};

}  // namespace torvane
