#pragma once
// A small level for the scene behaviours' tests: a flat 200 m ground with a collider, in a
// throw-away content folder that borrows the real templates, models, sounds, clips and animators.
// Objects are made in code; time runs in headless frames of 1/60 s on the game clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/TempContent.h"

namespace propstest {

class PropsScene {
 public:
  explicit PropsScene(std::uint64_t seed = 1) {
    content_.borrowRealContent(TORVANE_CONTENT_DIR);
    content_.scene("Yard", R"([{"id": "ground", "name": "Ground", "scale": [20, 1, 20], "components": [
      {"type": "MeshCollider", "fields": {"mesh": "plane", "walkable": true}}]}])");
    engine_ = content_.engine(seed);
    EXPECT_TRUE(engine_->loadSceneNow("Yard"));
  }

  engine::Engine& engine() { return *engine_; }
  const enginetest::TempContent& content() const { return content_; }
  engine::GameObject& object(const std::string& name, engine::Vec3 at = {0, 0, 0}, bool active = true) {
    engine::GameObject& o = engine_->createObject(name);
    o.transform().setPosition(at);
    o.setActive(active);
    return o;
  }
  engine::GameObject& copy(const std::string& templ, engine::Vec3 at) {
    return *engine_->instantiate(*engine_->findTemplate(templ), at, engine::Quat(1, 0, 0, 0));
  }
  void frames(int n) { engine_->runFrames(n); }
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
  std::string errors() const { return enginetest::errorsOf(*engine_); }

 private:
  enginetest::TempContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace propstest
