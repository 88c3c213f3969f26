// The rate-this-app kit over several runs of one data directory: launches counted in the
// preferences, its prompt (the game's dialog template) shown once enough have passed, and each way
// of answering it, or of the game telling it to stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/TempContent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "rating/RateThisApp.h"

namespace {

namespace fs = std::filesystem;
using rating::RateThisApp;

constexpr const char* kStore = "https://store.example/app";
constexpr const char* kDialog = "Canvas/Prompt/RatePrompt";

class Launches {
 public:
  Launches() {
    for (const char* shared : {"templates", "styles", "fonts", "textures"}) {
      fs::remove_all(fs::path(content_.dir()) / shared);
      fs::create_directory_symlink(fs::path(TORVANE_CONTENT_DIR) / shared, fs::path(content_.dir()) / shared);
    }
    content_.scene("Menu", std::string(R"([{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": "prompt", "name": "Prompt", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "RatingPrompt", "fields": {"promptTemplate": "ui/RatePrompt", "storeLink": ")") + kStore +
        R"(", "title": "Like it?", "launchesUntilPrompt": 3, "launchesUntilReminder": 2, "delaySeconds": 1}}]}])");
  }

  // A new run of the program on the same data: the menu scene, its first frame and `seconds` more.
  engine::Engine& launch(double seconds = 1.5) {
    engine_.reset();
    engine_ = content_.engine();
    EXPECT_TRUE(engine_->loadSceneNow("Menu"));
    engine_->runFrames(1 + static_cast<int>(seconds * 60));
    return *engine_;
  }
  engine::Engine& engine() { return *engine_; }
  RateThisApp& kit() { return RateThisApp::of(*engine_); }
  bool promptUp() { return engine_->findByPath(kDialog) != nullptr; }
  void press(const std::string& button) {
    engine::GameObject* b = engine_->findByPath(std::string(kDialog) + "/Window/Buttons/" + button);
    ASSERT_NE(b, nullptr) << button;
    EXPECT_EQ(engine::UiSystem::of(*engine_).click(*b), "");
    engine_->runFrames(1);
  }

 private:
  enginetest::TempContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST(RateThisApp, CountsOneLaunchPerRunAndAsksOnTheThird) {
  Launches l;
  for (int run = 1; run <= 2; ++run) {
    l.launch();
    EXPECT_EQ(l.kit().launches(), run);
    EXPECT_FALSE(l.promptUp());
  }
  l.launch(0.9);
  EXPECT_FALSE(l.promptUp());  // a second after the menu's first frame
  l.engine().runFrames(12);
  ASSERT_TRUE(l.promptUp());
  EXPECT_EQ(l.engine().findByPath(std::string(kDialog) + "/Window/Title")->getComponent<engine::Text>()->text, "Like it?");
  EXPECT_FALSE(engine::UiSystem::of(l.engine()).drawOrder().empty());
  // The same run's menu again: still one launch, and the prompt is not shown twice.
  l.press("Later");
  EXPECT_TRUE(l.engine().loadSceneNow("Menu"));
  l.engine().runFrames(120);
  EXPECT_EQ(l.kit().launches(), 3);
  EXPECT_FALSE(l.promptUp());
}

TEST(RateThisApp, LaterAsksAgainAFewLaunchesOn) {
  Launches l;
  for (int run = 0; run < 3; ++run) l.launch();
  l.press("Later");
  EXPECT_FALSE(l.promptUp());
  EXPECT_EQ(l.kit().dueAt(), 5);
  l.launch();
  EXPECT_FALSE(l.promptUp());
  l.launch();
  EXPECT_TRUE(l.promptUp());
}

TEST(RateThisApp, RateNowOpensTheStoreAndNeverAsksAgain) {
  for (const char* answer : {"Rate", "Never"}) {
    SCOPED_TRACE(answer);
    Launches l;
    for (int run = 0; run < 3; ++run) l.launch();
    l.press(answer);
    EXPECT_FALSE(l.promptUp());
    EXPECT_TRUE(l.kit().stopped());
    EXPECT_EQ(l.engine().application().openedURLs(), std::string(answer) == "Rate" ? std::vector<std::string>{kStore} : std::vector<std::string>{});
    for (int run = 0; run < 4; ++run) {
      l.launch();
      EXPECT_FALSE(l.promptUp());
    }
  }
}

// The game's own popup: it can stop the kit for good (a prompt that is up goes with it), and its
// close puts the kit's next prompt off.
TEST(RateThisApp, TheGameStopsThePromptOrPutsItOffWhenItsOwnPopupCloses) {
  Launches l;
  l.launch();
  l.kit().RatingPopupClosed();
  EXPECT_EQ(l.kit().closedNotices(), 1);
  EXPECT_EQ(l.kit().dueAt(), 3);
  for (int run = 0; run < 2; ++run) l.launch();
  ASSERT_TRUE(l.promptUp());
  l.kit().StopRatingPrompt();
  l.engine().runFrames(1);
  EXPECT_FALSE(l.promptUp());
  l.launch();
  EXPECT_TRUE(l.kit().stopped());
  EXPECT_EQ(l.engine().prefs().getInt(RateThisApp::kStopped, 0), 1);
}
