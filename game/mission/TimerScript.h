#pragma once
// A whole-second countdown with a HUD panel. Running out, or being stopped, is a loss by time for
// the mission controller. The survival mode also keeps its record time through it.
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace torvane {

class TimerScript : public engine::Behaviour {
  TORVANE_COMPONENT(TimerScript, engine::Behaviour)
 public:
  static constexpr int kRedSeconds = 9;  // from here down the digits are red

  engine::Ref<engine::GameObject> timerPanel;
  engine::Ref<engine::Text> timerText;
  // A clock of the time survived (the survival arena's): it counts up from where it is started,
  // never runs out and is never red; stopping it still ends the run.
  bool countUp = false;

  void RunTimer(int totalTime);
  void StopTimer();
  std::string GetPlayerTime() const { return TimeText(timer); }
  std::string GetRecordTime() const;
  void SaveNewRecord();
  int secondsLeft() const { return timer; }
  bool isRunning() const { return running; }

  // Whole seconds as hours, minutes and seconds ("00:01:15"); a day or more leads with the days
  // ("1.00:00:05"), less than nothing with a minus sign.
  static std::string TimeText(int seconds);

  void update() override;
  static void reflect(engine::TypeBuilder<TimerScript>& t);

 private:
  int timer = 0;      // seconds left
  float next = 1;     // game time of the next tick
  bool running = false;

  void countDown(double now);
  void countSurvivedSeconds(double now);
  void drawTime();
};

}  // namespace torvane
