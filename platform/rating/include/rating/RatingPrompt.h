#pragma once
// The rate-this-app kit's prompt: put it on an object under a canvas of the scene the prompt may
// appear in (the main menu). On its first frame it counts the run's launch; when the prompt is due
// it shows, `delaySeconds` of game time later, a copy of `promptTemplate` below its own object: a
// dialog whose buttons named "Rate", "Later" and "Never" it binds itself, and whose texts named
// "Title" and "Message" it fills in.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace rating {

class RatingPrompt : public engine::Behaviour {
  TORVANE_COMPONENT(RatingPrompt, engine::Behaviour)
 public:
  std::shared_ptr<const engine::Template> promptTemplate;
  std::string storeLink;  // opened by "Rate now"
  std::string title = "Enjoying the game?";
  std::string message = "If you like playing it, would you take a moment to rate it? It helps a lot. Thank you!";
  int launchesUntilPrompt = 5;
  int launchesUntilReminder = 3;
  float delaySeconds = 1.5f;

  void start() override;
  // The dialog's buttons.
  void RateNow();
  void Later();
  void Never();
  // Shows the prompt now if it is due (what the first frame schedules).
  void ShowIfDue();
  static void reflect(engine::TypeBuilder<RatingPrompt>& t);

 private:
  void closeDialog();
};

}  // namespace rating
