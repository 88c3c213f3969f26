#pragma once
// The two-page story panel shown before a level: page one first, Next turns to page two, and the
// end button (on either page) closes the panel and hands control to the mission controller as at
// the end of a level-start cutscene.
#include <memory>

#include "engine/Component.h"

namespace torvane {

class StoryStarterPanel : public engine::Behaviour {
  TORVANE_COMPONENT(StoryStarterPanel, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> panel1;
  engine::Ref<engine::GameObject> panel2;
  std::shared_ptr<const engine::AudioClip> sound;  // the button click

  void start() override;
  void Next();
  void EndStory();
  void PlayUIButtonSound();

  static void reflect(engine::TypeBuilder<StoryStarterPanel>& t);
};

}  // namespace torvane
