#pragma once
// The rate-this-app kit. It counts the program's launches and, once enough have passed, asks the
// player in a dialog of its own (RatingPrompt) to rate the app in its store: "Rate now" opens the
// store page and stops the prompt for good, "Later" asks again some launches on, "No, thanks"
// stops it for good. The game can stop the prompt itself (when the player has rated through the
// game's own popup) and report that its own rating popup was closed, which puts the kit's next
// prompt off as "Later" does.
//
// The kit's record lives in the preferences store, so it lasts from one run to the next:
//   rateapp.launches  launches counted so far (one per run)
//   rateapp.dueAt     the launch from which the prompt is shown
//   rateapp.stopped   1 once the prompt is stopped for good
//   rateapp.closed    how often the game reported its own popup closed
// The shared instance belongs to the engine (one per run, like the preferences it reads).
#include <string_view>

#include "engine/Ref.h"

namespace engine {
class Engine;
class GameObject;
}

namespace rating {

class RateThisApp {
 public:
  static constexpr std::string_view kLaunches = "rateapp.launches";
  static constexpr std::string_view kDueAt = "rateapp.dueAt";
  static constexpr std::string_view kStopped = "rateapp.stopped";
  static constexpr std::string_view kClosed = "rateapp.closed";
  static constexpr int kDefaultLaunchesUntilPrompt = 5;
  static constexpr int kDefaultLaunchesUntilReminder = 3;

  explicit RateThisApp(engine::Engine& engine);
  // The kit's shared instance: of an engine, or of the running game's.
  static RateThisApp& of(engine::Engine& engine);
  static RateThisApp& shared();

  // Counts this run's launch; only the first call of a run counts.
  void countLaunch();
  // Stops the kit's rating prompt for good (and takes down a prompt that is up).
  void StopRatingPrompt();
  // The game's own rating popup was closed: the kit's prompt is put off as with "Later".
  void RatingPopupClosed();
  // Puts the prompt off until `launches` more launches have been counted.
  void remindLater(int launches);

  // When the first prompt comes (counted from the first launch) and how far "Later" puts it off.
  void setSchedule(int launchesUntilPrompt, int launchesUntilReminder);

  int launches() const;
  int dueAt() const;
  bool stopped() const;
  int closedNotices() const;
  // The prompt may be shown now: counted, due, not stopped, and not shown yet in this run.
  bool promptDue() const;
  // The prompt's dialog while it is up: shown once per run at most, taken down when stopped.
  void promptShown(engine::GameObject& dialog);
  engine::GameObject* openPrompt() const { return prompt_.get(); }

 private:
  engine::Engine& engine_;
  bool counted_ = false;
  bool promptedThisRun_ = false;
  engine::Ref<engine::GameObject> prompt_;
  int untilPrompt_ = kDefaultLaunchesUntilPrompt;
  int untilReminder_ = kDefaultLaunchesUntilReminder;
};

}  // namespace rating
