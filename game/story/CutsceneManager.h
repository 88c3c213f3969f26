#pragma once
// The level-start shot lists. For each campaign level the scene holds an ordered list of shots: a
// shot puts the cutscene camera at a marker aimed at an actor, may change the caption of the
// message panel, switches objects on, holds for its duration of game time and then switches
// objects off. The mission controller starts the list of the level it opens; at the end of the
// list control goes back to it (SkipCutscene(true)). The skip control ends a list early: it calls
// StopCutscene and then the mission controller's SkipCutscene(true) itself.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "story/CutsceneRunner.h"

namespace torvane {

class CutsceneManager : public engine::Behaviour, public CutsceneRunner {
  TORVANE_COMPONENT(CutsceneManager, engine::Behaviour)
 public:
  // One shot.
  struct Cutscene {
    engine::Ref<engine::GameObject> actor;     // the camera faces it for the whole shot
    engine::Ref<engine::Transform> CamPosition;  // where the camera stands for the shot
    std::string message;                       // caption; empty leaves the caption as it is
    float duration = 0;                        // seconds of game time the shot holds
    std::vector<engine::Ref<engine::GameObject>> enableObjects;   // on when the shot begins
    std::vector<engine::Ref<engine::GameObject>> disableObjects;  // off when its hold is over

    static void reflect(engine::RecordBuilder<Cutscene>& r);
  };

  // The shots of one level, in playing order.
  struct CutsceneLevel {
    std::vector<Cutscene> cutscenes;

    static void reflect(engine::RecordBuilder<CutsceneLevel>& r);
  };

  engine::Ref<engine::GameObject> cutsceneCamera;  // may carry an animation controller
  engine::Ref<engine::GameObject> messagePanel;    // a text sits on it or below it
  std::vector<CutsceneLevel> cutsceneLevel;        // level n uses entry n − 1
  bool sceneStopped = false;                       // set by a skip: no hand-back from the routine

  // The lists of the level files' LevelCutscenes replace those of their levels.
  void awake() override;
  void Execute(int level) override;
  bool hasCutscene(int level) const override;
  engine::Routine CutsceneRoutine(int level);
  // The normal end: the panel and the camera off, control back to the mission controller.
  void Stop();
  // The skip: ends the list where it is, without handing back.
  void StopCutscene();

  // The level the running list was started for and the shot it is in (0 and −1 when none runs).
  int playingLevel() const { return routineLevel_; }
  int playingShot() const { return routineShot_; }

  static void reflect(engine::TypeBuilder<CutsceneManager>& t);

 private:
  // The shots of level `level`; none for a level the scene gives no list.
  const std::vector<Cutscene>* shotsOf(int level) const;
  void takeLevelFiles();
  void beginShot(const Cutscene& shot);
  void setCameraAnimated(bool animated);

  int routineLevel_ = 0;
  int routineShot_ = -1;
};

}  // namespace torvane
