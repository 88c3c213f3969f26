#pragma once
// What outlives a scene: the game mode, the latest main menu with its weapon-selection record, the
// latest level selection with the chosen level, the first-launch flag, the result flags, and the
// process-wide holders (progress holder, ad controller). One per engine, made on first use and gone
// with it, so a run (and a test, with its own engine) starts afresh. Nothing of it is saved.
//
// The static names the game uses are accessors to the session of the running engine:
// MainMenuu::gameMode(), MainMenuu::Instance(), LevelSelection::instance(), GameOver::leveldone(),
// GameOver::levelfail(), termandcondition::FirstLaunch(), SingltonClass::Instance(),
// GoogleAdMobController::instance().
#include <optional>

#include "engine/Ref.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"

namespace engine {
class Engine;
}

namespace torvane {

class GoogleAdMobController;
class SingltonClass;

class Session {
 public:
  explicit Session(engine::Engine&) {}
  static Session& of(engine::Engine& engine);
  // The session of the running engine (engine::Engine::current()).
  static Session& current();

  // The mode the next gameplay scene runs in: Campaign at the start of a run and whenever a main
  // menu becomes MainMenuu::Instance.
  MainMenuu::GameMode gameMode = MainMenuu::GameMode::Campaign;
  // The latest main menu and level selection controllers, with what they leave behind; none until
  // the first one of the run becomes the instance.
  std::optional<MainMenuu::CrossScene> mainMenu;
  std::optional<LevelSelection::CrossScene> levelSelection;
  // True once the first main menu of the run has started.
  bool firstLaunch = false;
  // What the gameplay scene leaves for the result scene.
  bool leveldone = false;
  bool levelfail = false;
  int Levelscore = 0;
  int LevelReward = 0;
  int Totalscore = 0;
  // The holders that survive scene loads: read as gone until one is created.
  engine::Ref<SingltonClass> progressHolder;
  engine::Ref<GoogleAdMobController> adController;
  // `torvane --level N`: the gameplay scene starts in its test set-up on level N; the first menu
  // screen of the run clears it, so that from then on the menus choose the levels.
  int commandLineLevel = 0;
  // `torvane --dev`: the developer's keys work.
  bool developer = false;
};

// The developer's keys (K wins the mission, K adds money in the shop) work only with `--dev` or
// the preference "developer" set to 1; on a keyboard they are keys like any other.
bool developerKeysOn(engine::Engine& engine);

}  // namespace torvane
